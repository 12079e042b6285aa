#include "XmlNestingBound.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace Zemvia
{
namespace
{
bool isNameChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == ':' || c == '.';
}

// The parser also skips vertical tabs and form feeds; the form leaves them out (they then count
// as text where text may stand, and are refused elsewhere).
bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isHexDigit(char c)
{
    return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Walks UTF-8 bytes. Every character the form gives a meaning to is ASCII and no byte of a
// multi-byte sequence is, so nothing needs decoding; such bytes are text, or refused where the
// form expects markup.
class Cursor
{
public:
    enum class StartTag
    {
        refused,
        empty, // <name ... />
        open   // <name ...>
    };

    Cursor(const char* begin, const char* end)
        : p_(begin)
        , end_(end)
    {
    }

    bool atEnd() const { return p_ == end_; }
    char peek() const { return p_ != end_ ? *p_ : 0; }
    void advance() { ++p_; }

    bool take(const char* prefix)
    {
        const auto length = static_cast<std::ptrdiff_t>(std::strlen(prefix));
        if (end_ - p_ < length || std::memcmp(p_, prefix, static_cast<size_t>(length)) != 0)
            return false;
        p_ += length;
        return true;
    }

    // Leading white space, comments, processing instructions (the XML declaration) and at most
    // one document type declaration.
    bool skipProlog()
    {
        bool seenDocumentType = false;
        for (;;)
        {
            skipSpaces();
            if (take("<?"))
            {
                if (!skipPast("?>"))
                    return false;
            }
            else if (take("<!--"))
            {
                if (!skipPast("-->"))
                    return false;
            }
            else if (!seenDocumentType && take("<!DOCTYPE"))
            {
                seenDocumentType = true;
                if (!skipDocumentType())
                    return false;
            }
            else
            {
                return true;
            }
        }
    }

    // At '<': the whole start tag.
    StartTag readStartTag()
    {
        if (!take("<") || !skipName())
            return StartTag::refused;

        for (;;)
        {
            skipSpaces();
            if (take("/>"))
                return StartTag::empty;
            if (take(">"))
                return StartTag::open;
            if (!skipAttribute())
                return StartTag::refused;
        }
    }

    // After "</": the rest of an end tag.
    bool skipEndTag()
    {
        if (!skipName())
            return false;
        skipSpaces();
        return take(">");
    }

    // At '&': one of the references the form allows.
    bool skipReference()
    {
        advance();
        for (const char* name : {"amp;", "lt;", "gt;", "quot;", "apos;"})
            if (take(name))
                return true;

        if (!take("#"))
            return false;
        if (take("x") || take("X"))
            return skipDigitsAndSemicolon(isHexDigit, 8);
        return skipDigitsAndSemicolon(isDigit, 12);
    }

    bool skipPast(const char* terminator)
    {
        const auto* found = std::search(p_, end_, terminator, terminator + std::strlen(terminator));
        if (found == end_)
            return false;
        p_ = found + std::strlen(terminator);
        return true;
    }

private:
    void skipSpaces()
    {
        while (p_ != end_ && isSpace(*p_))
            ++p_;
    }

    bool skipName()
    {
        if (p_ == end_ || !isNameChar(*p_))
            return false;
        while (p_ != end_ && isNameChar(*p_))
            ++p_;
        return true;
    }

    bool skipAttribute()
    {
        if (!skipName())
            return false;
        skipSpaces();
        if (!take("="))
            return false;
        skipSpaces();
        return skipQuotedValue();
    }

    bool skipQuotedValue()
    {
        const char quote = peek();
        if (quote != '"' && quote != '\'')
            return false;
        advance();

        const char* const valueStart = p_;
        std::int64_t references = 0;
        while (p_ != end_)
        {
            if (*p_ == quote)
            {
                advance();
                return chargeValueCopies(references, p_ - valueStart);
            }
            if (*p_ == '&')
            {
                if (!skipReference())
                    return false;
                ++references;
            }
            else
            {
                advance();
            }
        }
        return false;
    }

    // The parser builds an attribute's value by appending to it at every reference, and each
    // append copies what the value holds so far: a value of many references costs time that
    // grows with their number times its length (a megabyte of "&lt;" in one value took seconds).
    // Such documents are refused once the copying of all their values would pass a budget far
    // above what any document of ours needs.
    bool chargeValueCopies(std::int64_t references, std::int64_t length)
    {
        valueCopyWork_ += references * length;
        return valueCopyWork_ <= maxValueCopyWork;
    }

    // After "<!DOCTYPE": the parser counts angle brackets to find the end, so there are none inside.
    bool skipDocumentType()
    {
        while (p_ != end_ && *p_ != '>')
        {
            if (*p_ == '<')
                return false;
            advance();
        }
        return take(">");
    }

    // The parser reads up to 8 hex or 12 decimal digits; more, or a character that is not a
    // digit, make it swallow or skip characters of the markup that follows.
    bool skipDigitsAndSemicolon(bool (*isAllowed)(char), int maxDigits)
    {
        int count = 0;
        while (p_ != end_ && isAllowed(*p_))
        {
            ++p_;
            ++count;
        }
        return count >= 1 && count <= maxDigits && take(";");
    }

    static constexpr std::int64_t maxValueCopyWork = std::int64_t{1} << 24;

    const char* p_;
    const char* end_;
    std::int64_t valueCopyWork_ = 0;
};

// Inside the root element: counts the open elements until the root is closed.
bool contentIsWithin(Cursor& cursor, int maxDepth)
{
    int depth = 1;
    while (depth > 0)
    {
        if (cursor.atEnd())
            return false;

        const char c = cursor.peek();
        if (c == '&')
        {
            if (!cursor.skipReference())
                return false;
            continue;
        }
        if (c != '<')
        {
            cursor.advance();
            continue;
        }

        if (cursor.take("<!--"))
        {
            if (!cursor.skipPast("-->"))
                return false;
        }
        else if (cursor.take("<![CDATA["))
        {
            if (!cursor.skipPast("]]>"))
                return false;
        }
        else if (cursor.take("</"))
        {
            if (!cursor.skipEndTag())
                return false;
            --depth;
        }
        else
        {
            const auto tag = cursor.readStartTag();
            if (tag == Cursor::StartTag::refused)
                return false;
            if (tag == Cursor::StartTag::open && ++depth > maxDepth)
                return false;
        }
    }
    return true;
}
} // namespace

bool XmlNestingBound::isWithin(const juce::String& text, int maxDepth)
{
    const char* begin = text.toRawUTF8();
    Cursor cursor(begin, begin + text.getNumBytesAsUTF8());

    if (!cursor.skipProlog())
        return false;

    switch (cursor.readStartTag())
    {
        case Cursor::StartTag::refused:
            return false;
        case Cursor::StartTag::empty:
            return maxDepth >= 1;
        case Cursor::StartTag::open:
            break;
    }
    return maxDepth >= 1 && contentIsWithin(cursor, maxDepth);
}
} // namespace Zemvia
