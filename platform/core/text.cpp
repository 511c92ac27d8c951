/*
 * Converts text between Windows-1252 bytes, Unicode and disk names, and parses and prints numbers.
 * CharOfByte and ByteOfChar are the two directions of one mapping on which the byte conversions
 * rest. Disk names are decoded part by part in DiskNameToUnicode; DiskNameToAnsi then refuses a
 * character without a byte, where ShownPath puts '?'. Pure ASCII skips the path conversions,
 * because its bytes are the same in both encodings.
 */
#include "platform/core/text.h"

#include <QLocale>
#include <array>
#include <limits>

#include "platform/core/errors.h"

namespace platform {

namespace {

// The characters of bytes 0x80 to 0x9F. The five bytes Windows leaves
// unassigned keep their own numbers (C1 controls) so that they survive a
// round trip through a widget.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

char16_t CharOfByte(unsigned char b) {
    if (b >= 0x80 && b <= 0x9F) return kHighControls[b - 0x80];
    return b;
}

// -1 when the character has no byte.
int ByteOfChar(char16_t c) {
    // Outside 0x80 to 0x9F a byte and its character have the same number; only that gap needs the
    // table search.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return c;
    for (int i = 0; i < 32; ++i) {
        if (kHighControls[i] == c) return 0x80 + i;
    }
    return -1;
}

bool IsBlank(char c) {
    return c == ' ';
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool IsAscii(std::string_view bytes) {
    for (char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    }
    return true;
}

bool IsSeparator(char c) {
    return c == '/' || c == '\\';
}

// One part of a path: UTF-8 when it is that exactly, else Windows-1252.
QString PartToUnicode(std::string_view part) {
    if (IsAscii(part)) return QString::fromLatin1(part.data(), qsizetype(part.size()));
    const QByteArray bytes(part.data(), qsizetype(part.size()));
    const QString utf8 = QString::fromUtf8(bytes);
    // Bytes that are not UTF-8 become replacement characters, which do not
    // give the same bytes back.
    if (utf8.toUtf8() == bytes) return utf8;
    return FromAnsi(part);
}

}  // namespace

QString DiskNameToUnicode(std::string_view path) {
    if (IsAscii(path)) return QString::fromLatin1(path.data(), qsizetype(path.size()));
    QString out;
    size_t start = 0;
    // The loop runs one step past the end so that the last part is converted too: "a/b" yields "a"
    // at i = 1 and "b" at i = 3.
    for (size_t i = 0; i <= path.size(); ++i) {
        if (i < path.size() && !IsSeparator(path[i])) continue;
        out += PartToUnicode(path.substr(start, i - start));
        if (i < path.size()) out += QChar(path[i]);
        start = i + 1;
    }
    return out;
}

std::string AnsiToDiskName(std::string_view stored) {
    if (IsAscii(stored)) return std::string(stored);
    return FromAnsi(stored).toUtf8().toStdString();
}

std::optional<std::string> DiskNameToAnsi(std::string_view path) {
    if (IsAscii(path)) return std::string(path);
    // A disk name may spell an accented letter as letter plus combining accent; composed first, it
    // finds its single byte instead of being refused.
    const QString text = DiskNameToUnicode(path).normalized(QString::NormalizationForm_C);
    std::string out;
    out.reserve(static_cast<size_t>(text.size()));
    for (QChar c : text) {
        const int b = ByteOfChar(c.unicode());
        if (b < 0) return std::nullopt;
        out.push_back(static_cast<char>(b));
    }
    return out;
}

std::string ShownPath(std::string_view path) {
    if (IsAscii(path)) return std::string(path);
    return ToAnsi(DiskNameToUnicode(path));
}

QString FromAnsi(std::string_view bytes) {
    QString out;
    out.resize(static_cast<qsizetype>(bytes.size()));
    for (size_t i = 0; i < bytes.size(); ++i) {
        out[static_cast<qsizetype>(i)] = QChar(CharOfByte(static_cast<unsigned char>(bytes[i])));
    }
    return out;
}

std::string ToAnsi(const QString& input) {
    // A letter typed or pasted as letter + combining accent is one character
    // of Windows-1252 ("e" + U+0301 is "\xe9", not "e?").
    const QString text = input.normalized(QString::NormalizationForm_C);
    std::string out;
    out.reserve(static_cast<size_t>(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        QChar c = text[i];
        // A character outside the basic plane is one '?', not two.
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ++i;
        out.push_back(ToAnsiChar(c));
    }
    return out;
}

char ToAnsiChar(QChar c) {
    int b = ByteOfChar(c.unicode());
    return static_cast<char>(b < 0 ? '?' : b);
}

std::string UpperCase(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
}

bool TryStrToInt(std::string_view text, int32_t& value) {
    size_t i = 0;
    const size_t n = text.size();
    while (i < n && IsBlank(text[i])) ++i;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    bool hex = false;
    if (i < n && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
        hex = true;
        ++i;
    } else if (i + 1 < n && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        hex = true;
        i += 2;
    }
    // Rejects the empty text, blanks alone, a lone sign and a bare prefix such as "$" or "0x".
    if (i >= n) return false;  // no digits at all

    if (hex) {
        uint64_t v = 0;
        for (; i < n; ++i) {
            int d = HexDigit(text[i]);
            if (d < 0) return false;
            v = v * 16 + static_cast<uint64_t>(d);
            // Checked after every digit, so v stays within 32 bits before the next multiplication
            // and cannot overflow, however many digits follow. Leading zeros do no harm.
            if (v > 0xFFFFFFFFull) return false;
        }
        uint32_t u = static_cast<uint32_t>(v);
        // The sign negates modulo 2^32: "-$1" becomes 0xFFFFFFFF, which is -1.
        if (negative) u = 0u - u;
        value = static_cast<int32_t>(u);
        return true;
    }

    uint64_t v = 0;
    // The negative side reaches one further: "-2147483648" is accepted, "2147483648" is not.
    const uint64_t limit = negative ? 2147483648ull : 2147483647ull;
    for (; i < n; ++i) {
        char c = text[i];
        // A trailing blank fails here as well, since blanks are skipped only at the front.
        if (c < '0' || c > '9') return false;
        v = v * 10 + static_cast<uint64_t>(c - '0');
        if (v > limit) return false;
    }
    // Negated in 64 bits, because 2147483648 has no positive 32-bit form to negate.
    value = negative ? static_cast<int32_t>(-static_cast<int64_t>(v)) : static_cast<int32_t>(v);
    return true;
}

int32_t StrToInt(std::string_view text) {
    int32_t value = 0;
    // TryStrToInt sets value only on success; the error carries the text with its leading blanks.
    if (!TryStrToInt(text, value)) throw ConvertError(std::string(text));
    return value;
}

std::string IntToStr(int64_t value) {
    return std::to_string(value);
}

std::string DateToStr(const QDate& date) {
    return ToAnsi(QLocale::system().toString(date, QLocale::ShortFormat));
}

}  // namespace platform
