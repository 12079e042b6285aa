/*
 * Fakes the audio device layer so a test decides each device's channels, rates, buffer sizes and
 * whether it opens. A Type keeps a list of Descriptions and builds a Device from the one whose
 * name the manager asks for. setDevices replaces that list and tells the manager's listeners at
 * once, as a hot-plug would. Each Device keeps its own copy of its Description and records the
 * channels, rate and size it was opened with. Once started, it hands its callback one block of
 * constant input per feedInput call.
 */
#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

#include <utility>
#include <vector>

// A device type whose devices the test decides: their names, channels, rates and buffer
// sizes, whether they open, and when they appear or vanish.
namespace fakedevices
{
// Defaults to two inputs, two outputs, rates of 44.1 and 48 kHz and buffer sizes of 256 and 512.
struct Description
{
    juce::String name;
    int numInputs = 2;
    int numOutputs = 2;
    juce::Array<double> rates{44100.0, 48000.0};
    juce::Array<int> sizes{256, 512};
    // What the device says it runs at once open; negative: whatever was asked for.
    double reportedRate = -1.0;
    int reportedSize = -1;
    // When set, open returns openFailure and leaves the device closed, with no channels, rate or
    // size recorded.
    bool failsToOpen = false;
    bool hasControlPanel = false;
    // Only output names use this prefix. Inputs are always named "Input 1", "Input 2" and so on.
    juce::String outputChannelPrefix = "Output ";
};

// Numbers from one: ("Out ", 3) gives "Out 1", "Out 2", "Out 3". A count of zero or less gives an
// empty list.
inline juce::StringArray channelNames(const juce::String& prefix, int count)
{
    juce::StringArray names;
    for (int i = 1; i <= count; ++i)
        names.add(prefix + juce::String(i));
    return names;
}

// The exact text tests expect the manager to show in its error alert.
inline const juce::String openFailure = "The fake device refuses to open";

class Device : public juce::AudioIODevice
{
public:
    Device(const Description& deviceDescription, const juce::String& typeName)
        : juce::AudioIODevice(deviceDescription.name, typeName)
        , description(deviceDescription)
    {
    }

    // Closing first means a running callback still gets audioDeviceStopped before the device is
    // destroyed.
    ~Device() override { close(); }

    juce::StringArray getOutputChannelNames() override
    {
        return channelNames(description.outputChannelPrefix, description.numOutputs);
    }
    juce::StringArray getInputChannelNames() override
    {
        return channelNames("Input ", description.numInputs);
    }
    juce::Array<double> getAvailableSampleRates() override { return description.rates; }
    juce::Array<int> getAvailableBufferSizes() override { return description.sizes; }
    int getDefaultBufferSize() override
    {
        // With no sizes listed, the default is 512.
        return description.sizes.isEmpty() ? 512 : description.sizes.getFirst();
    }

    juce::String open(const juce::BigInteger& inputs, const juce::BigInteger& outputs, double sampleRate,
                      int bufferSize) override
    {
        if (description.failsToOpen)
            return openFailure;
        activeInputs = inputs;
        // Drops requested channels the device lacks. For a request of binary 1111 on two inputs,
        // the highest bit is 3, so bits 2 to 5 are cleared and 11 is left. An empty request has
        // highest bit -1, which gives a count of 0, so nothing is cleared.
        activeInputs.setRange(description.numInputs, juce::jmax(0, inputs.getHighestBit() + 1), false);
        activeOutputs = outputs;
        activeOutputs.setRange(description.numOutputs, juce::jmax(0, outputs.getHighestBit() + 1), false);
        // A reported rate of 47000 wins over a requested 48000. The stored rate is what
        // getCurrentSampleRate returns.
        rate = description.reportedRate >= 0.0 ? description.reportedRate : sampleRate;
        size = description.reportedSize >= 0 ? description.reportedSize : bufferSize;
        opened = true;
        return {};
    }

    void close() override
    {
        // Stopping before clearing the open flag means the callback hears audioDeviceStopped while
        // the device still reads as open.
        stop();
        opened = false;
    }
    bool isOpen() override { return opened; }

    void start(juce::AudioIODeviceCallback* newCallback) override
    {
        callback = newCallback;
        // A null callback leaves the device not playing and notifies no one.
        if (callback != nullptr)
            callback->audioDeviceAboutToStart(this);
    }

    void stop() override
    {
        // The callback is cleared before it is told, so a second stop, such as close after stop,
        // notifies nobody.
        if (auto* stopping = std::exchange(callback, nullptr))
            stopping->audioDeviceStopped();
    }

    bool isPlaying() override { return callback != nullptr; }
    juce::String getLastError() override { return {}; }
    int getCurrentBufferSizeSamples() override { return size; }
    double getCurrentSampleRate() override { return rate; }
    int getCurrentBitDepth() override { return 32; }
    juce::BigInteger getActiveOutputChannels() const override { return activeOutputs; }
    juce::BigInteger getActiveInputChannels() const override { return activeInputs; }
    int getOutputLatencyInSamples() override { return 0; }
    int getInputLatencyInSamples() override { return 0; }
    bool hasControlPanel() const override { return description.hasControlPanel; }

    // One block of constant input at the given level through the running callback.
    void feedInput(float level, int numSamples = 256)
    {
        // Without a running callback, input is dropped.
        if (callback == nullptr)
            return;
        const int numIns = activeInputs.countNumberOfSetBits();
        const int numOuts = activeOutputs.countNumberOfSetBits();
        // Each buffer gets at least one channel so its pointer arrays exist. The real counts,
        // which may be zero, are what the callback is told.
        juce::AudioBuffer<float> in(juce::jmax(1, numIns), numSamples),
            out(juce::jmax(1, numOuts), numSamples);
        for (int c = 0; c < in.getNumChannels(); ++c)
            juce::FloatVectorOperations::fill(in.getWritePointer(c), level, numSamples);
        callback->audioDeviceIOCallbackWithContext(in.getArrayOfReadPointers(), numIns,
                                                   out.getArrayOfWritePointers(), numOuts, numSamples, {});
    }

    // Public and const so tests can read which Description a device was built from.
    const Description description;

private:
    juce::BigInteger activeInputs, activeOutputs;
    double rate = 0.0;
    int size = 0;
    bool opened = false;
    // The callback passed to start; null while stopped.
    juce::AudioIODeviceCallback* callback = nullptr;
};

class Type : public juce::AudioIODeviceType
{
public:
    explicit Type(const juce::String& name, std::vector<Description> initialDevices = {},
                  bool separate = true)
        : juce::AudioIODeviceType(name)
        , devices(std::move(initialDevices))
        , separateInputsAndOutputs(separate)
    {
    }

    // Only counts calls. The names the manager sees always come straight from devices.
    void scanForDevices() override { ++scans; }

    // Input and output lists are the same names, in list order.
    juce::StringArray getDeviceNames(bool) const override
    {
        juce::StringArray names;
        for (const auto& description : devices)
            names.add(description.name);
        return names;
    }

    // Reports the first device as default even when the list is empty.
    int getDefaultDeviceIndex(bool) const override { return 0; }

    int getIndexOfDevice(juce::AudioIODevice* device, bool) const override
    {
        // A null device, one of another type, or one whose name is no longer listed all give -1.
        return device != nullptr && device->getTypeName() == getTypeName()
                   ? getDeviceNames(false).indexOf(device->getName())
                   : -1;
    }

    bool hasSeparateInputsAndOutputs() const override { return separateInputsAndOutputs; }

    juce::AudioIODevice* createDevice(const juce::String& outputName, const juce::String& inputName) override
    {
        // The output name is used when given, otherwise the input name. No matching name, as after
        // setDevices removed it, gives null.
        const auto& name = outputName.isNotEmpty() ? outputName : inputName;
        for (const auto& description : devices)
            if (description.name == name)
                return new Device(description, getTypeName());
        return nullptr;
    }

    // The devices changed under the manager, as a hot-plug would.
    void setDevices(std::vector<Description> newDevices)
    {
        devices = std::move(newDevices);
        // Listeners are called synchronously, after the new list is in place, so anything they
        // query already sees it.
        callDeviceChangeListeners();
    }

    // Tests may edit this directly, but only setDevices tells the manager.
    std::vector<Description> devices;
    bool separateInputsAndOutputs;
    // Number of scanForDevices calls so far.
    int scans = 0;
};
} // namespace fakedevices
