#pragma once

#include "Lv2TestWorld.h"

#include <lilv/lilv.h>
#include <lv2/atom/atom.h>
#include <lv2/options/options.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

// One instance of the plug-in in a minimal host: instantiated with the block-length options of
// a given atom type and size (Audacity passes an atom:Int eight bytes long), its ports connected
// to buffers of the host's own, and a run that sends patch messages into the control port and
// collects the patch:Set and state:StateChanged messages the plug-in sends back.
class Lv2TestInstance
{
public:
    // How the host writes the block lengths into its options.
    struct BlockLengthOption
    {
        const char* type; // LV2_ATOM__Int or LV2_ATOM__Long
        uint32_t size;    // bytes
    };

    // A message for the plug-in's control port.
    struct Message
    {
        enum class Kind
        {
            set,
            get
        };
        Kind kind = Kind::get;
        std::string label;   // the parameter, or empty: a patch:Get for all of them
        float value = 0.0f;  // for a patch:Set
        bool blank = false;  // sent as an atom:Blank object, as older forges did
        std::string subject; // patch:subject, or none

        static Message set(std::string label, float value, bool blank = false)
        {
            Message message;
            message.kind = Kind::set;
            message.label = std::move(label);
            message.value = value;
            message.blank = blank;
            return message;
        }
    };

    // Label -> value of the patch:Set messages of one run, and how many there were; and how many
    // state:StateChanged events the run sent (the plug-in's word that the host's session must be
    // saved).
    struct Answers
    {
        std::map<std::string, float> values;
        int messages = 0;
        int stateChanges = 0;
    };

    Lv2TestInstance(Lv2TestWorld& world, BlockLengthOption blockLength);
    ~Lv2TestInstance();

    Lv2TestInstance(const Lv2TestInstance&) = delete;
    Lv2TestInstance& operator=(const Lv2TestInstance&) = delete;

    bool isValid() const { return instance_ != nullptr; }
    void activate();
    Answers run(const std::vector<Message>& messages = {});
    // The output of the last run, left channel.
    const std::vector<float>& leftOutput() const { return audio_[2]; }

    // The plug-in's state as a host saves it, and restoring one (a saved state or a preset).
    LilvState* saveState();
    void restore(const LilvState* state);

    static constexpr uint32_t blockSize = 512;
    static constexpr double sampleRate = 48000.0;

private:
    Lv2TestWorld& world_;
    int64_t blockLengthValue_ = blockSize;
    float sampleRateValue_ = static_cast<float>(sampleRate);
    int32_t sequenceSizeValue_ = 65536;
    std::vector<LV2_Options_Option> options_;
    LilvInstance* instance_ = nullptr;

    std::vector<std::vector<float>> audio_;
    std::vector<uint64_t> input_, output_;
    std::map<uint32_t, float> controls_;
    std::map<std::string, uint32_t> controlSymbols_;
    uint32_t inputPort_ = 0, outputPort_ = 0;

    void connectPorts();
    void writeInput(const std::vector<Message>& messages);
    Answers readOutput();
    static const void* portValue(const char* symbol, void* self, uint32_t* size, uint32_t* type);
};
