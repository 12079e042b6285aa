#pragma once

#include "AllpassStage.h"
#include "BiquadFilter.h"
#include "CavindelParameterIndex.h"
#include "DeferredActionMessage.h"
#include "FadeRamp.h"
#include "ModulatingDelayLine.h"
#include "ModuleModel.h"
#include "OnePole.h"
#include "SmoothVolume.h"
#include "VectorDispatch.h"
#include "WavetableCosRotaryOsc.h"
#include "WavetableSineRotaryOsc.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>

// The rotary-speaker effect module. A crossover splits the signal into a low and a high band;
// each band runs through an LFO-swept delay line and four all-pass stages, is weighted by a
// rotating pan position and an amplitude modulation, and the wet signal is mixed with the dry.
//
// Threads: setParameter and updateParameter may be called from any thread, also while a block
// is being processed. They only publish the value (one atomic per parameter) and mark it in a
// change mask; the audio thread applies all marked changes, in index order, at the start of its
// next block. The preparation calls (setSampleRate, setBlockSize, reset, setTempo,
// snapToParameters) must not overlap block processing. Nothing that the audio thread or a
// parameter change runs allocates or takes a lock: even the stereo-mode announcement to the
// action listeners is only posted, and sent from the message thread.
struct ModulationBlock;
template <typename Channels>
struct ChainControls;

class Cavindel : public ModuleModel
{
public:
    enum class BypassState : int
    {
        Off = 0,
        FadingIn = 1,
        On = 2,
        FadingOut = 3
    };

    static constexpr int numParameters = kNumCavindelParameters;
    static const char* const stereoModeMessage;

    Cavindel();
    ~Cavindel() override;

    // DspBase
    void setSampleRate(float sampleRate) override;
    void clearState() override;
    void initialise() override;
    void update() override;

    // FxBase
    void setParameter(int index, float value) override;
    void updateParameter(int index) override;
    float getDefaultParameterValue(int index) const override;
    float getParameter(int index) const override;
    const char* getParameterName(int index) const override;
    void setBlockSize(int blockSize, bool reallocate) override;
    void allocateBuffers(int numSamples, bool reallocate) override;
    void snapToParameters() override;

    // Block processing, in place.
    void processStereo(float* left, float* right, int numSamples) override;
    void processMono(float* samples, int numSamples) override;
    void process(float* channel0, float* channel1, int numSamples) override;

    // Stores StereoOn; a change of the stereo mode is announced to the module's action listeners
    // with stereoModeMessage, sent from the message thread whichever thread made the change.
    void setStereoOn(bool on);
    // Message thread: sends the announcements posted so far now instead of at the next tick of
    // the module's timer.
    void deliverPendingAnnouncements();
    void setIntensity(float value);
    void setCrossoverFrequency(float hz);
    void setMix(float value);
    void updateBypass();
    void computeLfoRate();
    void computeSweepRanges();

    // Direct setters: store their argument unmapped, for hosts of the module that work in
    // plain values. Call them only while no block is being processed.
    void setOnBypass(bool on) { onRequested_ = on; }
    void setReverseOn(bool on) { reverseOn_ = on; }
    void setRate(float value) { rate_ = value; }
    void setRateSync(float value) { rateSync_ = value; }
    void setDepth(float value) { depth_ = value; }
    void setDistance(float value) { distance_ = value; }
    void setCrossoverShiftOn(bool on) { crossoverShiftOn_ = on; }
    void setLevel(float gain);
    void setWidth(float value) { width_ = value; }
    void setSyncOn(bool on) { syncOn_ = on; }

    // The per-sample effect on a whole block, in place.
    void processKernelMono(float* samples, int numSamples);
    void processKernelStereo(float* left, float* right, int numSamples);

    // The build of the kernels this module runs: the best the processor supports, unless set
    // lower. All builds give the same bits; asking for one the processor lacks keeps the best it
    // has.
    void setKernelBuild(KernelBuild build) noexcept;
    KernelBuild getKernelBuild() const noexcept { return kernelBuild_; }

    BypassState getBypassState() const { return bypassState_; }
    // A block longer than this is processed in pieces of this length.
    int getPieceLength() const { return pieceLength_; }

private:
    void applyParameter(int index, float value);
    void startParameterUpdate(int index);
    void applyPendingChanges();
    void announceStereoMode(bool on) noexcept;
    void prepareBlock(int numSamples);
    void processInChunks(float* left, float* right, int numSamples);
    void processChunk(float* left, float* right, int numSamples);
    void runKernel(float* left, float* right, int numSamples);
    void clearStateExceptDelayLines();

    // The signal chain of both kernels: Channels is double for one channel (right unused) and
    // StereoPair for two channels travelling together.
    // With fading, the on/off crossfade is mixed in as the kernel stores each sample.
    template <typename Channels>
    void runSignalChain(float* left, float* right, int numSamples, bool fading);
    void kernelMono(float* samples, int numSamples, bool fading);
    void kernelStereo(float* left, float* right, int numSamples, bool fading);
#if CAVINDEL_VECTOR_KERNELS
    CAVINDEL_TARGET_AVX void kernelMonoAvx(float* samples, int numSamples, bool fading);
    CAVINDEL_TARGET_AVX void kernelStereoAvx(float* left, float* right, int numSamples, bool fading);
    CAVINDEL_TARGET_AVX2 void kernelMonoAvx2(float* samples, int numSamples, bool fading);
    CAVINDEL_TARGET_AVX2 void kernelStereoAvx2(float* left, float* right, int numSamples, bool fading);
#endif

    // The control signals of a stretch of samples: oscillators, distance smoother, all-pass
    // sweeps and pan gains, then their lanes for the chain, the delay reads and the gains.
    void computeModulation(ModulationBlock& block, int count, bool withPan, bool oscillatorsTicked) noexcept;
    void tickOscillators(ModulationBlock& block, int count) noexcept;
    bool oscillatorsInStep() const noexcept;
    void tickInStep(OscBaseClass::TableReader& cosine, OscBaseClass::TableReader& sine,
                    ModulationBlock& block, size_t i) noexcept;
    template <typename Channels>
    void computeLevels(ChainControls<Channels>& controls, int count) noexcept;
    template <typename Channels>
    void computeControls(ChainControls<Channels>& controls, int count, bool oscillatorsTicked) noexcept;

    // Added to the distance smoother's target: keeps the smoother out of denormals.
    static constexpr float distanceOffset = 1.0e-20f;

    WavetableCosRotaryOsc cosLfo_;
    WavetableSineRotaryOsc sineLfo_;
    float distanceCoefficient_ = 0.0f;
    float smoothedDistance_ = 1.0e-20f;
    ModulatingDelayLine lowDelay_;
    ModulatingDelayLine highDelay_;
    std::array<AllpassStage, 8> allpass_{};
    BiquadFilter lowpass_;
    BiquadFilter highpass_;
    OnePole inputDcBlocker_;
    OnePole outputDcBlocker_;
    SmoothVolume wetGain_;
    SmoothVolume dryGain_;
    SmoothVolume outputGain_;
    bool onRequested_ = true;
    bool onApplied_ = false;
    std::array<float, 4> sweepMinimum_{};
    std::array<float, 4> sweepRange_{};
    bool syncOn_ = false;
    bool reverseOn_ = false;
    float rate_ = 0.5f;
    float rateSync_ = 0.16666667f;
    float depth_ = 0.75f;
    float distance_ = 0.5f;
    float intensity_ = 0.5f;
    bool crossoverShiftOn_ = false;
    float crossoverFrequency_ = 500.001f;
    float mix_ = 0.5f;
    float outputLevel_ = 1.0f;
    bool stereoOnRequested_ = false;
    bool stereoOn_ = false;
    std::atomic<bool> stereoOnAnnounced_{true};
    DeferredActionMessage stereoModeAnnouncement_{*this, stereoModeMessage};
    float width_ = 0.5f;
    int pieceLength_ = 0;
    BypassState bypassState_ = BypassState::Off;
    float fadeStep_ = 0.0f;
    FadeRamp fadeRamp_;
    int fadeRampIndex_ = -1;
    float fadeWetGain_ = 0.0f;
    float fadeDryGain_ = 1.0f;
    float lastValidRateHz_ = 0.01f;

    std::unique_ptr<float[]> parameterStorage_;
    KernelBuild kernelBuild_ = bestKernelBuild();

    // Hand-over from parameter threads to the audio thread. Bit i of pendingChanges_ asks for
    // setParameter(i), bit 16 + i for updateParameter(i); one word, so a set and the update that
    // follows it can never be taken apart out of order.
    static constexpr int updateBitOffset = 16;
    std::array<std::atomic<float>, numParameters> pendingValues_{};
    std::atomic<std::uint32_t> pendingChanges_{0};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(Cavindel)
};
