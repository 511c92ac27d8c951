// Text as the game stores it: Windows-1252 bytes in std::string. Conversion to
// Unicode happens only where text meets a widget.
#pragma once

#include <QDate>
#include <QString>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Windows-1252 bytes to Unicode and back. Bytes 0x81, 0x8D, 0x8F, 0x90, 0x9D
// (unassigned) map to the same-numbered C1 controls so every byte round-trips;
// a character with no Windows-1252 form becomes '?'.
QString FromAnsi(std::string_view bytes);
std::string ToAnsi(const QString& text);
char ToAnsiChar(QChar c);  // one typed character as its byte ('?' when none)

// Names crossing between the records (Windows-1252) and the disk, whose
// names are in the file system's encoding (UTF-8). A part of a path (between
// separators) that is not UTF-8 is a name that arrived in raw bytes, as worlds
// copied from Windows do: it is taken as Windows-1252.
// A stored name as the disk would name it.
std::string AnsiToDiskName(std::string_view stored);
// A path from the disk as a stored name; nothing when Windows-1252 cannot hold
// one of its characters.
std::optional<std::string> DiskNameToAnsi(std::string_view path);
// A path from the disk as text shown to a person (Windows-1252, as every text
// of the windows); a character that Windows-1252 lacks shows as '?'.
std::string ShownPath(std::string_view path);
// A path from the disk as Unicode.
QString DiskNameToUnicode(std::string_view path);

// Upper-cases the letters a to z only; every other byte stays as it is.
std::string UpperCase(std::string_view text);

// Text to a signed 32-bit integer: optional leading blanks, optional "+" or
// "-", then decimal digits, or hexadecimal digits after "$", "x", "X", "0x" or
// "0X"; nothing may follow. Hexadecimal values wrap to 32 bits ("$FFFFFFFF" is
// -1). Anything else throws ConvertError with the text as given.
int32_t StrToInt(std::string_view text);
// The same rule without throwing; false on a conversion error.
bool TryStrToInt(std::string_view text, int32_t& value);

// Plain decimal.
std::string IntToStr(int64_t value);

// A date in the user's short date format (the system locale's short format).
std::string DateToStr(const QDate& date);

}  // namespace platform
