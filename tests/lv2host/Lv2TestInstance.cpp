/*
 * Hosts one plug-in instance through lilv. The constructor builds options and features,
 * instantiates, and connects every port to buffers this object owns. run() forges patch messages
 * into the atom input, resets the atom output's capacity, runs one 512-sample block and parses
 * what comes back. saveState and restore go through lilv, with portValue serving control values
 * from the same buffers. The calls pass instance_ straight to lilv, so callers check isValid
 * first.
 */
#include "Lv2TestInstance.h"

#include <lv2/atom/forge.h>
#include <lv2/atom/util.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/core/lv2.h>
#include <lv2/patch/patch.h>
#include <lv2/state/state.h>
#include <lv2/urid/urid.h>

#include <cmath>

namespace
{
// Size of each atom port buffer; the same 65536 is announced to the plug-in as sequenceSize.
constexpr size_t atomBufferBytes = 65536;
} // namespace

Lv2TestInstance::Lv2TestInstance(Lv2TestWorld& world, BlockLengthOption blockLength)
    : world_(world)
{
    // Every option points into this object's own fields, so they must live as long as the
    // instance. The three block-length options share one int64_t read with the given size; a
    // 4-byte atom:Int reads only its first four bytes.
    const auto option = [&](const char* key, uint32_t size, const char* type, const void* value)
    { return LV2_Options_Option{LV2_OPTIONS_INSTANCE, 0, world_.map(key), size, world_.map(type), value}; };
    options_ = {
        option(LV2_BUF_SIZE__maxBlockLength, blockLength.size, blockLength.type, &blockLengthValue_),
        option(LV2_BUF_SIZE__minBlockLength, blockLength.size, blockLength.type, &blockLengthValue_),
        option(LV2_BUF_SIZE__nominalBlockLength, blockLength.size, blockLength.type, &blockLengthValue_),
        option(LV2_BUF_SIZE__sequenceSize, sizeof(int32_t), LV2_ATOM__Int, &sequenceSizeValue_),
        option("http://lv2plug.in/ns/ext/parameters#sampleRate", sizeof(float), LV2_ATOM__Float,
               &sampleRateValue_),
        LV2_Options_Option{LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr}};

    // These LV2_Feature structs last only for the instantiate call. What they point to, the
    // world's map and unmap and the options_ member, outlives it.
    const LV2_Feature map{LV2_URID__map, world_.mapFeature()};
    const LV2_Feature unmap{LV2_URID__unmap, world_.unmapFeature()};
    const LV2_Feature options{LV2_OPTIONS__options, options_.data()};
    const LV2_Feature bounded{LV2_BUF_SIZE__boundedBlockLength, nullptr};
    const LV2_Feature* features[]{&map, &unmap, &options, &bounded, nullptr};

    // Null if the plug-in refuses these features or options; ports are then left unconnected and
    // isValid reports false.
    instance_ = lilv_plugin_instantiate(world_.plugin(), sampleRate, features);
    if (instance_ != nullptr)
        connectPorts();
}

Lv2TestInstance::~Lv2TestInstance()
{
    if (instance_ == nullptr)
        return;
    lilv_instance_deactivate(instance_);
    lilv_instance_free(instance_);
}

void Lv2TestInstance::activate()
{
    lilv_instance_activate(instance_);
}

Lv2TestInstance::Answers Lv2TestInstance::run(const std::vector<Message>& messages)
{
    writeInput(messages);
    // Before each run the output becomes an empty Chunk sized to the whole buffer less its header
    // (65536 − 8 = 65528 bytes). This is how a host tells the plug-in how much it may write;
    // without it the previous run's sequence would still be there.
    auto* output = reinterpret_cast<LV2_Atom_Sequence*>(output_.data());
    output->atom.type = world_.map(LV2_ATOM__Chunk);
    output->atom.size = static_cast<uint32_t>(atomBufferBytes - sizeof(LV2_Atom));
    lilv_instance_run(instance_, blockSize);
    return readOutput();
}

LilvState* Lv2TestInstance::saveState()
{
    // Control values are gathered through portValue with this object as user data. The caller owns
    // the returned state and frees it with lilv_state_free.
    return lilv_state_new_from_instance(world_.plugin(), instance_, world_.mapFeature(), nullptr, nullptr,
                                        nullptr, nullptr, portValue, this, 0, nullptr);
}

void Lv2TestInstance::restore(const LilvState* state)
{
    lilv_state_restore(state, instance_, nullptr, nullptr, 0, nullptr);
}

void Lv2TestInstance::connectPorts()
{
    auto* world = world_.world();
    const auto isA = [&](const LilvPort* port, const char* uri)
    {
        auto* node = lilv_new_uri(world, uri);
        const bool result = lilv_port_is_a(world_.plugin(), port, node);
        lilv_node_free(node);
        return result;
    };

    // Both buffers are held in 64-bit words (65536 / 8 = 8192), which keeps the sequence 8-byte
    // aligned as atoms need.
    input_.assign(atomBufferBytes / sizeof(uint64_t), 0);
    output_.assign(atomBufferBytes / sizeof(uint64_t), 0);
    const auto ports = lilv_plugin_get_num_ports(world_.plugin());
    // Indexed by port index, so non-audio ports keep an empty vector; leftOutput's audio_[2] only
    // has samples when port 2 is an audio port.
    audio_.assign(ports, {});
    for (uint32_t index = 0; index < ports; ++index)
    {
        const auto* port = lilv_plugin_get_port_by_index(world_.plugin(), index);
        const bool isInput = isA(port, LV2_CORE__InputPort);
        if (isA(port, LV2_CORE__AudioPort))
        {
            audio_[index].assign(blockSize, 0.0f);
            // Inputs get a sine of amplitude 0.5 at 0.05 radians per sample, a period of about 126
            // samples, so the effect has signal to work on; outputs start silent.
            for (uint32_t i = 0; isInput && i < blockSize; ++i)
                audio_[index][i] = 0.5f * static_cast<float>(std::sin(0.05 * i));
            lilv_instance_connect_port(instance_, index, audio_[index].data());
        }
        else if (isA(port, LV2_ATOM__AtomPort))
        {
            (isInput ? inputPort_ : outputPort_) = index;
            lilv_instance_connect_port(instance_, index, isInput ? input_.data() : output_.data());
        }
        else if (isA(port, LV2_CORE__ControlPort))
        {
            // Each control starts at lilv's default for the port, or 0 without one. std::map
            // entries never move, so the connected &controls_[index] stays valid. Only inputs get
            // a symbol, so only they are saved.
            LilvNode* defaultValue = nullptr;
            lilv_port_get_range(world_.plugin(), port, &defaultValue, nullptr, nullptr);
            controls_[index] = defaultValue != nullptr ? lilv_node_as_float(defaultValue) : 0.0f;
            lilv_node_free(defaultValue);
            if (isInput)
                controlSymbols_[lilv_node_as_string(lilv_port_get_symbol(world_.plugin(), port))] = index;
            lilv_instance_connect_port(instance_, index, &controls_[index]);
        }
    }
}

void Lv2TestInstance::writeInput(const std::vector<Message>& messages)
{
    LV2_Atom_Forge forge;
    lv2_atom_forge_init(&forge, world_.mapFeature());
    lv2_atom_forge_set_buffer(&forge, reinterpret_cast<uint8_t*>(input_.data()), atomBufferBytes);
    LV2_Atom_Forge_Frame sequence;
    // Each message becomes an object at frame 0. Subject, property and value keys are written only
    // when given; Message{} yields a bare patch:Get.
    lv2_atom_forge_sequence_head(&forge, &sequence, 0);
    for (const auto& message : messages)
    {
        lv2_atom_forge_frame_time(&forge, 0);
        LV2_Atom_Forge_Frame object;
        const auto kind = message.kind == Message::Kind::set ? LV2_PATCH__Set : LV2_PATCH__Get;
        const auto ref = lv2_atom_forge_object(&forge, &object, 0, world_.map(kind));
        if (!message.subject.empty())
        {
            lv2_atom_forge_key(&forge, world_.map(LV2_PATCH__subject));
            lv2_atom_forge_urid(&forge, world_.map(message.subject));
        }
        if (!message.label.empty())
        {
            lv2_atom_forge_key(&forge, world_.map(LV2_PATCH__property));
            const auto property = world_.property(message.label);
            // A label the world doesn't know is sent as a made-up URN, for example
            // "urn:cavindel-test:noSuchParameter", so the plug-in receives a property it doesn't
            // have.
            lv2_atom_forge_urid(&forge,
                                property != 0 ? property : world_.map("urn:cavindel-test:" + message.label));
        }
        if (message.kind == Message::Kind::set)
        {
            lv2_atom_forge_key(&forge, world_.map(LV2_PATCH__value));
            lv2_atom_forge_float(&forge, message.value);
        }
        lv2_atom_forge_pop(&forge, &object);
        // A blank object is forged as an ordinary one, then its atom type is rewritten through the
        // reference the forge returned.
        if (message.blank)
            lv2_atom_forge_deref(&forge, ref)->type = world_.map(LV2_ATOM__Blank);
    }
    lv2_atom_forge_pop(&forge, &sequence);
}

Lv2TestInstance::Answers Lv2TestInstance::readOutput()
{
    Answers answers;
    const auto* sequence = reinterpret_cast<const LV2_Atom_Sequence*>(output_.data());
    // Only object events count. Every patch:Set adds to messages, but only a URID property with a
    // Float value enters values, and a repeated label keeps the last value.
    LV2_ATOM_SEQUENCE_FOREACH(sequence, event)
    {
        if (event->body.type != world_.map(LV2_ATOM__Object))
            continue;
        const auto* object = reinterpret_cast<const LV2_Atom_Object*>(&event->body);
        if (object->body.otype == world_.map(LV2_STATE__StateChanged))
            ++answers.stateChanges;
        if (object->body.otype != world_.map(LV2_PATCH__Set))
            continue;
        const LV2_Atom* property = nullptr;
        const LV2_Atom* value = nullptr;
        lv2_atom_object_get(object, world_.map(LV2_PATCH__property), &property, world_.map(LV2_PATCH__value),
                            &value, 0);
        ++answers.messages;
        if (property != nullptr && property->type == world_.map(LV2_ATOM__URID) && value != nullptr &&
            value->type == world_.map(LV2_ATOM__Float))
            answers.values[world_.label(reinterpret_cast<const LV2_Atom_URID*>(property)->body)] =
                reinterpret_cast<const LV2_Atom_Float*>(value)->body;
    }
    return answers;
}

// lilv's value callback during saveState. Symbols not in controlSymbols_ return null and are left
// out of the state; found ones are returned as a 4-byte atom:Float pointing at the live control.
const void* Lv2TestInstance::portValue(const char* symbol, void* self, uint32_t* size, uint32_t* type)
{
    auto& instance = *static_cast<Lv2TestInstance*>(self);
    const auto found = instance.controlSymbols_.find(symbol);
    if (found == instance.controlSymbols_.end())
        return nullptr;
    *size = sizeof(float);
    *type = instance.world_.map(LV2_ATOM__Float);
    return &instance.controls_[found->second];
}
