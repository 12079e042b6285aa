// The module tells its action listeners when the stereo mode changes. The change may come from
// any thread (hosts deliver automation on the audio thread); the message always arrives on the
// message thread, once per change.
#include "CavindelTestSupport.h"

#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include <thread>

using namespace cavindel_test;

namespace
{
class Listener : public juce::ActionListener
{
public:
    void actionListenerCallback(const juce::String& message) override
    {
        messages.add(message);
        onMessageThread = onMessageThread && juce::MessageManager::existsAndIsCurrentThread();
    }

    juce::StringArray messages;
    bool onMessageThread = true;
};

class CavindelStereoModeAnnouncement : public ::testing::Test
{
protected:
    void SetUp() override { module_.addActionListener(&listener_); }
    void TearDown() override { module_.removeActionListener(&listener_); }

    // Runs the message loop until the listener holds count messages (or two seconds have
    // passed), then a while longer so that any message beyond them would arrive too.
    void dispatchUntil(int count)
    {
        auto* messageManager = juce::MessageManager::getInstance();
        for (int waited = 0; listener_.messages.size() < count && waited < 2000; waited += 10)
            messageManager->runDispatchLoopUntil(10);
        messageManager->runDispatchLoopUntil(200);
    }

    static void setFromAnotherThread(Cavindel& module, float value)
    {
        std::thread audio([&module, value] { module.setParameter(kStereoOn, value); });
        audio.join();
    }

    const juce::ScopedJuceInitialiser_GUI framework_;
    Cavindel module_;
    Listener listener_;
};
} // namespace

TEST_F(CavindelStereoModeAnnouncement, EachChangeFromAnotherThreadArrivesOnceOnTheMessageThread)
{
    setFromAnotherThread(module_, 1.0f);
    dispatchUntil(1);
    EXPECT_EQ(listener_.messages, juce::StringArray(Cavindel::stereoModeMessage));

    // The same mode again is no change; switching back is.
    setFromAnotherThread(module_, 1.0f);
    setFromAnotherThread(module_, 0.0f);
    dispatchUntil(2);
    EXPECT_EQ(listener_.messages.size(), 2);
    EXPECT_TRUE(listener_.onMessageThread);
}

TEST_F(CavindelStereoModeAnnouncement, ANewModuleAndAnUnchangedModeAnnounceNothing)
{
    module_.setStereoOn(false);
    module_.setParameter(kStereoOn, 0.0f);
    module_.snapToParameters();
    dispatchUntil(0);
    EXPECT_TRUE(listener_.messages.isEmpty());
}

TEST_F(CavindelStereoModeAnnouncement, PendingAnnouncementsCanBeSentAtOnce)
{
    module_.setStereoOn(true);
    module_.deliverPendingAnnouncements();
    juce::MessageManager::getInstance()->runDispatchLoopUntil(20);
    EXPECT_EQ(listener_.messages.size(), 1);
}
