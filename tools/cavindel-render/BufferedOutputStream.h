#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <vector>

// Gathers small writes into pieces of a fixed size before they go on to the stream it owns.
//
// The WAV writer hands over each block as it comes, so a render in blocks of one sample would
// otherwise cost a system call per sample. A fault met by the stream behind is kept there (the
// replacement file reports its first fault when it is committed) and also answered to the next
// write here.
class BufferedOutputStream final : public juce::OutputStream
{
public:
    BufferedOutputStream(std::unique_ptr<juce::OutputStream> destination, size_t bufferBytes);
    ~BufferedOutputStream() override;

    void flush() override;
    bool setPosition(juce::int64 newPosition) override;
    juce::int64 getPosition() override;
    bool write(const void* data, size_t numBytes) override;

private:
    bool writeBuffered();

    std::unique_ptr<juce::OutputStream> destination_;
    std::vector<char> buffer_;
    size_t used_ = 0;
    bool failed_ = false;

    JUCE_DECLARE_NON_COPYABLE(BufferedOutputStream)
};
