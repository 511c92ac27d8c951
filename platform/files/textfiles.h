// Text files of lines: Windows-1252 bytes, CR LF written, CR LF or LF read.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Opens a text file for reading line by line; it stays open until destroyed.
class TextReader {
public:
    TextReader();
    ~TextReader();
    TextReader(const TextReader&) = delete;
    TextReader& operator=(const TextReader&) = delete;
    // Throws IoError when the file cannot be opened. With a folder (a shared
    // folder), opened as OpenSharedFile opens it: inside folder only, never
    // through a link.
    void Open(std::string_view path, std::string_view folder = {});
    bool IsOpen() const;
    // Next line without its line end; false at the end of the file. A line
    // longer than max_length (its CR not counted) throws IoError and is not
    // read further, so a huge line costs neither the time nor the memory.
    bool ReadLine(std::string& line, size_t max_length = std::string::npos);
    // As ReadLine, but a line longer than keep characters (its CR not
    // counted) is cut to its first keep characters and cut is set; the rest
    // of it is passed over without being held, so a huge line costs its
    // reading time only.
    bool ReadLineCut(std::string& line, size_t keep, bool& cut);
    // Where the next line begins, in bytes from the start of the file.
    uint64_t Offset() const;
    // Reads on from this byte of the file.
    void Seek(uint64_t offset);
    bool AtEnd();
    void Close();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
// Throws IoError; a folder as for TextReader::Open.
std::vector<std::string> ReadTextLines(std::string_view path, std::string_view folder = {});
// Appends one line and CR LF, creating the file when missing. Throws IoError.
// Opened as OpenSharedFile opens it, inside folder when one is given: a link,
// a pipe or a folder in the file's place is refused and nothing is written.
void AppendTextLine(std::string_view path, std::string_view line, std::string_view folder = {});
// Writes the file anew with these lines, each ended by CR LF. Throws IoError.
void WriteTextLines(std::string_view path, const std::vector<std::string>& lines);

}  // namespace platform
