/*
 * Reads FLAC one decoded frame at a time from FlacFrameSource, presenting the audio as a run of
 * spans (span_) in sample order. A stretch of missing frames no longer than longestGapSeconds
 * becomes a silent gap span, after which the held-back frame is served. scan walks the whole file
 * once to measure its length and gather warnings about damage, or a refusal. readSamples then
 * serves reads that move forward, and restarts from the file's start for any read before the
 * current span. Samples are delivered as floats through the int pointers the base class passes.
 */
#include "FlacFileReader.h"

FlacFileReader::FlacFileReader(juce::InputStream* stream)
    : juce::AudioFormatReader(stream, "FLAC")
    , source_(std::make_unique<FlacFrameSource>(*input))
{
    // Without stream info the format fields stay at their defaults and refusal_ is set; scan
    // reports it.
    if (!source_->hasStreamInfo())
    {
        refusal_ = "its FLAC header is missing, cut short or damaged";
        return;
    }
    const auto& info = source_->streamInfo();
    sampleRate = info.sample_rate;
    bitsPerSample = info.bits_per_sample;
    numChannels = info.channels;
    // A total of 0 means the header gives no length; scan then takes the length from the frames it
    // reads.
    claimed_ = static_cast<juce::int64>(info.total_samples);
    lengthInSamples = claimed_;
    usesFloatingPointData = true;
}

FlacFileReader::~FlacFileReader() = default;

bool FlacFileReader::restart()
{
    // The span and pending frame are cleared so the next advance starts again at sample 0 and
    // takes the first frame as it comes.
    span_ = {};
    frame_ = nullptr;
    framePending_ = false;
    readProblem_.clear();
    return source_->rewind();
}

bool FlacFileReader::advance()
{
    // The frame held back behind a gap span is served now, without fetching another.
    if (framePending_)
    {
        framePending_ = false;
        span_ = {frame_->start, frame_->start + frame_->length, false};
        return true;
    }
    frame_ = source_->next();
    if (frame_ == nullptr)
        return false;
    const auto start = frame_->start;
    // A frame whose channel count differs from the header's ends the pass with a read problem.
    if (frame_->channels != static_cast<int>(numChannels))
    {
        readProblem_ = "its frame at sample " + juce::String(start) + " has " +
                       juce::String(frame_->channels) + " channels, its header " + juce::String(numChannels);
        return false;
    }
    // A frame that starts before the audio already read ends, overlapping it or going back, ends
    // the pass.
    if (start < span_.end)
    {
        readProblem_ = "its audio is damaged at sample " + juce::String(span_.end) +
                       ": the frame after it says it starts at sample " + juce::String(start) +
                       ", before the audio already read ends";
        return false;
    }
    // A gap longer than longestGapSeconds at this sample rate ends the pass instead of being
    // filled with silence.
    if (static_cast<double>(start - span_.end) > longestGapSeconds * sampleRate)
    {
        readProblem_ = "its audio is damaged at sample " + juce::String(span_.end) +
                       ": the frame after it says it starts at sample " + juce::String(start) +
                       ", further on than the damage can stand for";
        return false;
    }
    // For example a span ending at 4096 and a frame starting at 8192 give a silent span from 4096
    // to 8192, then the frame.
    if (start > span_.end)
    {
        // Frames are missing here: silence for the samples they stood for, then the frame.
        span_ = {span_.end, start, true};
        framePending_ = true;
        return true;
    }
    span_ = {start, start + frame_->length, false};
    return true;
}

juce::String FlacFileReader::describeStretch(juce::int64 start, juce::int64 end) const
{
    // For example sample 96000 at 48000 Hz prints as "sample 96000 (2.000 s)".
    auto at = [this](juce::int64 sample)
    { return "sample " + juce::String(sample) + " (" + juce::String(sample / sampleRate, 3) + " s)"; };
    // An end below zero means the damage runs on to the end of the audio.
    if (end < 0)
        return "its audio from " + at(start) + " on is damaged: the render ends there";
    return "its audio from " + at(start) + " to " + at(end) +
           " is damaged: rendered as silence there, every later frame at its own time";
}

FlacFileReader::Scan FlacFileReader::scan()
{
    Scan result;
    if (refusal_.isNotEmpty() || !restart())
    {
        result.refusal = refusal_.isNotEmpty() ? refusal_ : juce::String("it cannot be read from its start");
        return result;
    }
    // `held` is where the audio read so far ends, `damageStart` the start of the damaged run still
    // open (-1 when none is), and `firstDamage` the start of the first damage found.
    juce::int64 held = 0, damageStart = -1, firstDamage = -1;
    auto closeDamage = [&](juce::int64 end)
    {
        if (damageStart >= 0)
            result.warnings.add(describeStretch(damageStart, end));
        damageStart = -1;
    };
    // Frames past the length its header gives are not rendered: the scan stops there.
    while ((claimed_ == 0 || span_.end < claimed_) && advance())
    {
        // A gap span, or a frame the source gives as silent after a decoding error, counts as
        // damage; consecutive damaged spans join into one stretch.
        if (span_.gap || (frame_->silent && frame_->afterError))
        {
            damageStart = damageStart < 0 ? span_.start : damageStart;
            firstDamage = firstDamage < 0 ? damageStart : firstDamage;
        }
        else
            closeDamage(span_.start);
        held = span_.end;
    }
    if (readProblem_.isNotEmpty())
    {
        result.refusal = readProblem_;
        return result;
    }
    // Decoding errors after the last sound mean the damage reaches the end: the open stretch, or
    // one starting at `held`, is reported as ending the render. The closeDamage(held) call after
    // it then finds no stretch open.
    if (source_->errorsSinceSound() > 0)
    {
        damageStart = damageStart < 0 ? held : damageStart;
        firstDamage = firstDamage < 0 ? damageStart : firstDamage;
        closeDamage(-1);
    }
    closeDamage(held);

    // Without a header length the frames after damage cannot be placed, so the file is refused and
    // its warnings are dropped.
    if (claimed_ == 0 && firstDamage >= 0)
    {
        result.refusal = "its audio is damaged at sample " + juce::String(firstDamage) +
                         ", and its header gives no length to place the frames after it by";
        result.warnings.clear();
        return result;
    }
    if (claimed_ == 0)
        lengthInSamples = held;
    result.samples = held;
    return result;
}

bool FlacFileReader::readSamples(int* const* destChannels, int numDestChannels, int startOffsetInDestBuffer,
                                 juce::int64 startSampleInFile, int numSamples)
{
    // Samples past lengthInSamples are silenced before anything is read.
    clearSamplesBeyondAvailableLength(destChannels, numDestChannels, startOffsetInDestBuffer,
                                      startSampleInFile, numSamples, lengthInSamples);
    auto position = startSampleInFile;
    while (numSamples > 0)
    {
        // Read in order; a read before the current stretch starts again from the file's start.
        if (position < span_.start && !restart())
            break;
        // Once the position passes the current span, the next span is fetched; if there is none,
        // the loop stops and the rest is silenced below.
        if (position >= span_.end)
        {
            if (!advance())
                break;
            continue;
        }
        // For example position 1000 in a span from 0 to 4096, with 8192 samples wanted, copies
        // 3096 samples from offset 1000.
        const int n = static_cast<int>(juce::jmin<juce::int64>(numSamples, span_.end - position));
        const int from = static_cast<int>(position - span_.start);
        for (int c = 0; c < numDestChannels; ++c)
        {
            if (destChannels[c] == nullptr)
                continue;
            // Because usesFloatingPointData is set, each destination channel holds floats behind
            // its int pointer.
            auto* dest = reinterpret_cast<float*>(destChannels[c]) + startOffsetInDestBuffer;
            // A gap, a silent frame, or a channel the frame lacks is written as zeros.
            if (span_.gap || frame_->silent || c >= frame_->channels)
                juce::FloatVectorOperations::clear(dest, n);
            else
                juce::FloatVectorOperations::copy(dest, frame_->samples.getReadPointer(c, from), n);
        }
        position += n;
        startOffsetInDestBuffer += n;
        numSamples -= n;
    }
    // Past the last frame there is nothing: silence.
    for (int c = 0; c < numDestChannels; ++c)
        if (destChannels[c] != nullptr && numSamples > 0)
            juce::FloatVectorOperations::clear(
                reinterpret_cast<float*>(destChannels[c]) + startOffsetInDestBuffer, numSamples);
    // It returns true even when the audio ran out, since the shortfall has been silenced.
    return true;
}
