// The framework's message manager and globals, set up once for the whole test program (the
// processor and the plug-in hosting classes expect them, as they would find them in a host).
#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include <memory>

namespace
{
class JuceTestEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { framework_ = std::make_unique<juce::ScopedJuceInitialiser_GUI>(); }
    void TearDown() override { framework_.reset(); }

private:
    std::unique_ptr<juce::ScopedJuceInitialiser_GUI> framework_;
};

[[maybe_unused]] auto* const environment = ::testing::AddGlobalTestEnvironment(new JuceTestEnvironment);
} // namespace
