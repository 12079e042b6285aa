#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <string>

namespace Zemvia
{
// A file written in place of another: the bytes go to a short hidden file of its own in the
// target's folder, and that file takes the target's name only once everything has been written,
// flushed and closed without a fault. Until then the target is untouched; if anything fails, or
// the object goes without commit(), the hidden file is removed.
//
// The hidden name is short and fixed in length, so any name the file system takes for the
// target can be written. Every name is handled as the bytes it is, which also holds for names
// that are not valid UTF-8 (the framework's text functions would miscount those and name
// another file or folder).
//
// The first fault of any write or seek is kept: later writes do nothing, and commit() reports it.
class ReplacementFile : public juce::OutputStream
{
public:
    explicit ReplacementFile(const juce::File& target);
    ~ReplacementFile() override;

    // False when the hidden file could not be created; error() says why.
    bool openedOk() const { return descriptor_ >= 0; }

    // Empty until something failed: then what the system said.
    const juce::String& error() const { return error_; }

    // False once the hidden file's name is gone (its folder was removed while it was written).
    bool isStillNamed() const;

    // Closes the file and renames it over the target. Fails, removing the hidden file, when
    // any write, the close or the rename failed; the target is then as it was.
    juce::Result commit();

    // A stream for writers that own and delete the stream they are given (the framework's audio
    // writers): it writes into this file, which must outlive it.
    std::unique_ptr<juce::OutputStream> createSharedStream();

    // The folder a path names its file in, found by the path's last "/" byte.
    static juce::File folderOf(const juce::File& file);

    // OutputStream: nothing is buffered, so every fault shows at the write that met it.
    void flush() override {}
    bool setPosition(juce::int64 newPosition) override;
    juce::int64 getPosition() override { return position_; }
    bool write(const void* data, size_t numBytes) override;

private:
    void fail(const juce::String& what, int errorNumber);
    bool closeDescriptor();
    void removeTemporary();

    std::string targetPath_;
    std::string temporaryPath_;
    int descriptor_ = -1;
    juce::int64 position_ = 0;
    juce::String error_;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ReplacementFile)
};
} // namespace Zemvia
