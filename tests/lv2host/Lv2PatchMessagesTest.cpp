// The LV2 bundle in a minimal host built on Debian's lilv, as real hosts use it: instantiated
// with the block-length options written the way different hosts write them, and asked for the
// parameters' values through patch messages. A host shows its own controls for the plug-in's
// parameters only from the patch:Set messages it receives, so every one of the fourteen values
// must reach it after activation, after a state restore or a program change, and in answer to a
// patch:Get; and a host's own patch:Set must move the parameter.
#include "Lv2TestInstance.h"
#include "integration/BuiltBundles.h"
#include "integration/ScratchHome.h"

#include <lv2/atom/atom.h>

#include <gtest/gtest.h>

#include <ostream>
#include <stdlib.h>

namespace
{
using Message = Lv2TestInstance::Message;

constexpr int parameterCount = 14;
constexpr float tolerance = 1.0e-4f;

class Lv2PatchMessagesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home_.isReady());
        // The plug-in in this process finds its files below HOME.
        ::setenv("HOME", home_.folder().getFullPathName().toRawUTF8(), 1);
        ASSERT_NE(world_.plugin(), nullptr) << "the built bundle is not in lilv's world";
        ASSERT_EQ(world_.defaults().size(), static_cast<size_t>(parameterCount));
    }

    std::unique_ptr<Lv2TestInstance> activeInstance()
    {
        auto instance =
            std::make_unique<Lv2TestInstance>(world_, Lv2TestInstance::BlockLengthOption{LV2_ATOM__Int, 4});
        if (instance->isValid())
            instance->activate();
        return instance;
    }

    // The answer to a patch:Get for all parameters.
    static Lv2TestInstance::Answers allValues(Lv2TestInstance& instance) { return instance.run({Message{}}); }

    static void expectValues(const Lv2TestInstance::Answers& answers,
                             const std::map<std::string, float>& expected)
    {
        EXPECT_EQ(answers.messages, parameterCount);
        ASSERT_EQ(answers.values.size(), expected.size());
        for (const auto& [label, value] : expected)
            EXPECT_NEAR(answers.values.at(label), value, tolerance) << label;
    }

    ScratchHome home_;
    Lv2TestWorld world_;
};

struct BlockLengthCase
{
    const char* name;
    Lv2TestInstance::BlockLengthOption option;
};

void PrintTo(const BlockLengthCase& blockLength, std::ostream* stream)
{
    *stream << blockLength.name;
}

class Lv2BlockLengthOptionTest : public Lv2PatchMessagesTest,
                                 public ::testing::WithParamInterface<BlockLengthCase>
{
};

// Audacity 3.2 writes the block lengths as an atom:Int eight bytes long; other hosts as a
// 4-byte atom:Int or an atom:Long. The plug-in instantiates with each, runs, and reports its
// values.
TEST_P(Lv2BlockLengthOptionTest, InstantiatesRunsAndReportsItsValues)
{
    Lv2TestInstance instance(world_, GetParam().option);
    ASSERT_TRUE(instance.isValid()) << "instantiation refused the block lengths";
    instance.activate();
    expectValues(instance.run(), world_.defaults());

    float energy = 0.0f;
    for (const auto sample : instance.leftOutput())
        energy += sample * sample;
    EXPECT_GT(energy, 0.0f) << "no sound came out";
}

INSTANTIATE_TEST_SUITE_P(Hosts, Lv2BlockLengthOptionTest,
                         ::testing::Values(BlockLengthCase{"Int4", {LV2_ATOM__Int, 4}},
                                           BlockLengthCase{"Int8LikeAudacity", {LV2_ATOM__Int, 8}},
                                           BlockLengthCase{"Long8", {LV2_ATOM__Long, 8}}),
                         [](const auto& test) { return std::string(test.param.name); });

// After activation the first run tells the host all fourteen defaults, once: later runs stay
// quiet until something changes.
TEST_F(Lv2PatchMessagesTest, ActivationSendsEveryValueOnce)
{
    auto instance = activeInstance();
    ASSERT_TRUE(instance->isValid());
    expectValues(instance->run(), world_.defaults());
    for (int block = 0; block < 4; ++block)
        EXPECT_EQ(instance->run().messages, 0) << "block " << block;
}

// A patch:Get without a property is answered with every value, one naming a property with that
// value alone; a patch:Get for a property or subject that is not the plug-in's goes unanswered.
// Blank objects (older forges) are read as well.
TEST_F(Lv2PatchMessagesTest, PatchGetIsAnswered)
{
    auto instance = activeInstance();
    ASSERT_TRUE(instance->isValid());
    instance->run();

    expectValues(allValues(*instance), world_.defaults());

    Message blankGet;
    blankGet.blank = true;
    EXPECT_EQ(instance->run({blankGet}).messages, parameterCount);

    Message depth;
    depth.label = "depth";
    const auto one = instance->run({depth});
    EXPECT_EQ(one.messages, 1);
    ASSERT_EQ(one.values.count("depth"), 1u);
    EXPECT_NEAR(one.values.at("depth"), world_.defaults().at("depth"), tolerance);

    Message ofThePlugin = depth;
    ofThePlugin.subject = BuiltBundles::lv2Uri;
    EXPECT_EQ(instance->run({ofThePlugin}).messages, 1);

    Message unknown;
    unknown.label = "noSuchParameter";
    Message otherSubject;
    otherSubject.subject = "urn:cavindel-test:another-plugin";
    EXPECT_EQ(instance->run({unknown, otherSubject}).messages, 0);
}

// A host's own control moves the parameter, whether its patch:Set comes as a plain or a blank
// object (as Qtractor's may), and a patch:Get reads the new value back.
TEST_F(Lv2PatchMessagesTest, HostPatchSetMovesTheParameter)
{
    auto instance = activeInstance();
    ASSERT_TRUE(instance->isValid());
    instance->run();

    instance->run({Message::set("depth", 0.25f), Message::set("level", 1.0f, true)});
    auto expected = world_.defaults();
    expected["depth"] = 0.25f;
    expected["level"] = 1.0f;
    expectValues(allValues(*instance), expected);
}

// A state saved by the host and restored into a new instance, before or after activation,
// tells the host the restored values in the next run.
TEST_F(Lv2PatchMessagesTest, RestoredStateSendsItsValues)
{
    auto saved = activeInstance();
    ASSERT_TRUE(saved->isValid());
    saved->run(
        {Message::set("depth", 0.25f), Message::set("rateSync", 7.0f), Message::set("reverseOn", 1.0f)});
    auto expected = world_.defaults();
    expected["depth"] = 0.25f;
    expected["rateSync"] = 7.0f;
    expected["reverseOn"] = 1.0f;
    auto* state = saved->saveState();
    ASSERT_NE(state, nullptr);

    auto running = activeInstance();
    ASSERT_TRUE(running->isValid());
    running->run();
    running->restore(state);
    expectValues(running->run(), expected);

    Lv2TestInstance beforeActivation(world_, {LV2_ATOM__Int, 4});
    ASSERT_TRUE(beforeActivation.isValid());
    beforeActivation.restore(state);
    beforeActivation.activate();
    expectValues(beforeActivation.run(), expected);
    lilv_state_free(state);
}

// Loading one of the bundle's program presets tells the host all fourteen values of that
// program, the same ones a patch:Get reads afterwards; the programs differ from the defaults.
TEST_F(Lv2PatchMessagesTest, ProgramPresetSendsItsValues)
{
    const auto presets = world_.presets();
    ASSERT_GE(presets.size(), 2u);
    auto instance = activeInstance();
    ASSERT_TRUE(instance->isValid());
    instance->run();

    int differFromDefaults = 0;
    for (const auto& preset : presets)
    {
        auto* node = lilv_new_uri(world_.world(), preset.c_str());
        lilv_world_load_resource(world_.world(), node);
        auto* state = lilv_state_new_from_world(world_.world(), world_.mapFeature(), node);
        lilv_node_free(node);
        ASSERT_NE(state, nullptr) << preset;
        instance->restore(state);
        lilv_state_free(state);

        const auto answers = instance->run();
        expectValues(answers, allValues(*instance).values);
        if (answers.values != world_.defaults())
            ++differFromDefaults;
    }
    EXPECT_GT(differFromDefaults, 0);
}
} // namespace

// What the host itself does (its activation, its own values, its questions, a restore of a saved
// state or a program preset) is never reported back as an edit: a host that marks its session
// modified on state:StateChanged would otherwise mark it at every load. Edits in the plug-in's
// editor do send it; HostedLv2EditorStateOnScreen checks those with the editor open.
TEST_F(Lv2PatchMessagesTest, HostsOwnChangesAreNotReportedAsStateChanges)
{
    auto source = activeInstance();
    ASSERT_TRUE(source->isValid());
    source->run({Message::set("depth", 0.25f)});
    auto* saved = source->saveState();
    ASSERT_NE(saved, nullptr);
    const auto presets = world_.presets();
    ASSERT_FALSE(presets.empty());
    auto* presetNode = lilv_new_uri(world_.world(), presets.front().c_str());
    lilv_world_load_resource(world_.world(), presetNode);
    auto* program = lilv_state_new_from_world(world_.world(), world_.mapFeature(), presetNode);
    lilv_node_free(presetNode);
    ASSERT_NE(program, nullptr);

    auto instance = activeInstance();
    ASSERT_TRUE(instance->isValid());
    const auto stateChangesOf = [&instance](const std::vector<Message>& messages)
    { return instance->run(messages).stateChanges + instance->run().stateChanges; };

    EXPECT_EQ(stateChangesOf({}), 0) << "after activation";
    EXPECT_EQ(stateChangesOf({Message::set("mix", 0.3f), Message::set("stereoOn", 1.0f, true)}), 0)
        << "after the host's own values";
    EXPECT_EQ(stateChangesOf({Message{}}), 0) << "after a patch:Get";
    instance->restore(saved);
    EXPECT_EQ(stateChangesOf({}), 0) << "after a restore";
    instance->restore(program);
    EXPECT_EQ(stateChangesOf({}), 0) << "after a program preset";
    lilv_state_free(program);
    lilv_state_free(saved);
}
