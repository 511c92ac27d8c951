/*
 * Reads text files line by line through a 64 KB buffer and writes lines ended by CR LF. ReadLine,
 * ReadLineCut and AtEnd get their bytes from Fill, which goes to the file only when the buffer is
 * used up. Open must come first: ReadLine, ReadLineCut and Seek throw FileNotOpen on a closed
 * reader. The two writing functions build their whole text in memory before anything is written.
 */
#include "platform/files/textfiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/core/errors.h"
#include "platform/files/blockio.h"
#include "platform/files/faultinjection.h"
#include "platform/files/fileaccess.h"
#include "platform/files/filefinding.h"
#include "platform/files/sharedwrite.h"

namespace platform {

// Between calls the bytes from pos on are unread, base + pos is the file offset of the next one,
// and the descriptor itself stands at base + buffer.size(). Whatever moves one of these must keep
// the others in step.
struct TextReader::Impl {
    int fd = -1;
    std::string path;
    std::string buffer;
    size_t pos = 0;
    uint64_t base = 0;  // where the buffer's first byte lies in the file
    bool eof = false;

    [[noreturn]] void TooLong(size_t max_length) const {
        throw IoError(
            IoError::Other, path,
            "A line of " + path + " is longer than " + std::to_string(max_length) + " characters");
    }

    // True when unread bytes are at hand.
    bool Fill() {
        if (pos < buffer.size()) return true;
        if (eof) return false;
        // Counted before the buffer is replaced, so Offset stays right: after a full first buffer
        // base becomes 65536 and pos 0.
        base += buffer.size();
        buffer.resize(65536);
        pos = 0;
        for (;;) {
            ssize_t n = ::read(fd, buffer.data(), buffer.size());
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                int err = errno;
                // The buffer was just sized to 65536 filler bytes; left in place they would be
                // taken for unread text.
                buffer.clear();
                pos = 0;
                ThrowErrno(err, path);
            }
            // A read may return fewer bytes than asked, so the size is cut to what came; only 0
            // bytes mean the end of the file.
            buffer.resize(static_cast<size_t>(n));
            if (n == 0) eof = true;
            return n > 0;
        }
    }
};

TextReader::TextReader() : impl_(std::make_unique<Impl>()) {}
TextReader::~TextReader() {
    Close();
}

// A reader may be opened again: the old file is closed first, and when opening throws the reader
// is left closed.
void TextReader::Open(std::string_view path, std::string_view folder) {
    Close();
    std::string p = ForReading(path);
    impl_->fd = folder.empty() ? OpenForReading(p) : OpenSharedFound(p, SharedOpen::Read, folder);
    impl_->path = p;
    impl_->buffer.clear();
    impl_->pos = 0;
    impl_->base = 0;
    impl_->eof = false;
}

bool TextReader::IsOpen() const {
    return impl_->fd >= 0;
}

// Gathers a line across as many buffers as it spans. "ab\r\n\r\ncd" gives "ab", an empty line,
// "cd", then false.
bool TextReader::ReadLine(std::string& line, size_t max_length) {
    if (impl_->fd < 0) throw IoError(IoError::FileNotOpen, impl_->path);
    line.clear();
    bool any = false;
    while (impl_->Fill()) {
        const std::string& buf = impl_->buffer;
        size_t nl = buf.find('\n', impl_->pos);
        if (nl != std::string::npos) {
            line.append(buf, impl_->pos, nl - impl_->pos);
            impl_->pos = nl + 1;
            // Tested on the gathered line, not the buffer, since the CR may have ended the buffer
            // before the one that begins with LF.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (line.size() > max_length) impl_->TooLong(max_length);
            return true;
        }
        line.append(buf, impl_->pos, std::string::npos);
        impl_->pos = buf.size();
        // Tells a last line without a line end, which is still returned, from the end of the file.
        any = true;
        // One byte more than the bound may be the CR of a line that fits.
        if (max_length != std::string::npos && line.size() > max_length + 1) {
            // With a bound of 10, 11 gathered bytes read on and 12 stop here. The default npos is
            // tested for first because adding 1 to it wraps to 0.
            impl_->TooLong(max_length);
        }
    }
    return any;
}

// Holds at most keep + 1 bytes while counting the whole length. With keep 3, "abcdef\r\n" holds
// "abcd" and counts 7, less the CR 6, so it is cut to "abc"; "abc\r\n" counts 3 and is not cut.
bool TextReader::ReadLineCut(std::string& line, size_t keep, bool& cut) {
    if (impl_->fd < 0) throw IoError(IoError::FileNotOpen, impl_->path);
    line.clear();
    cut = false;
    uint64_t length = 0;  // the whole line's bytes, CR included
    char last = 0;
    bool any = false;
    while (impl_->Fill()) {
        const std::string& buf = impl_->buffer;
        const size_t nl = buf.find('\n', impl_->pos);
        const size_t end = nl == std::string::npos ? buf.size() : nl;
        const size_t part = end - impl_->pos;
        // One byte more than keep is held: it may be the CR of a line that fits.
        const size_t room = keep + 1 > line.size() ? keep + 1 - line.size() : 0;
        line.append(buf, impl_->pos, std::min(part, room));
        length += part;
        // Kept from one buffer to the next: when LF is the first byte of a buffer, the CR before
        // it is already gone.
        if (part > 0) last = buf[end - 1];
        impl_->pos = end;
        any = true;
        if (nl != std::string::npos) {
            impl_->pos = nl + 1;
            if (last == '\r') --length;
            break;
        }
    }
    if (!any) return false;
    if (length > keep) {
        cut = true;
        line.resize(keep);
    } else {
        // Drops the held CR, which length no longer counts.
        line.resize(static_cast<size_t>(length));
    }
    return true;
}

uint64_t TextReader::Offset() const {
    return impl_->base + impl_->pos;
}

void TextReader::Seek(uint64_t offset) {
    if (impl_->fd < 0) throw IoError(IoError::FileNotOpen, impl_->path);
    if (::lseek(impl_->fd, static_cast<off_t>(offset), SEEK_SET) < 0) {
        ThrowErrno(errno, impl_->path);
    }
    // What is buffered belongs to the old place. Clearing eof lets reading go on after the end was
    // reached. A failed lseek throws before this, leaving the reader where it was.
    impl_->buffer.clear();
    impl_->pos = 0;
    impl_->base = offset;
    impl_->eof = false;
}

// May read from the file, and so throw, to find out; the bytes read stay buffered for the next
// line.
bool TextReader::AtEnd() {
    if (impl_->fd < 0) return true;
    return !impl_->Fill();
}

// Calling it again does nothing more, as fd is then -1. The path is kept, so a later FileNotOpen
// error still names the file.
void TextReader::Close() {
    if (impl_->fd >= 0) ::close(impl_->fd);
    impl_->fd = -1;
    impl_->buffer.clear();
    impl_->pos = 0;
    impl_->base = 0;
    impl_->eof = false;
}

std::vector<std::string> ReadTextLines(std::string_view path, std::string_view folder) {
    TextReader reader;
    reader.Open(path, folder);
    std::vector<std::string> lines;
    std::string line;
    while (reader.ReadLine(line)) lines.push_back(line);
    return lines;
}

void AppendTextLine(std::string_view path, std::string_view line, std::string_view folder) {
    const std::string p = ResolveForWrite(path);
    const int fd = OpenSharedFound(p, SharedOpen::Append, folder);
    // One write, so lines appended by several programs at once do not mix.
    std::string text(line);
    text += "\r\n";
    if (int err = WriteAllChecked(fd, text.data(), text.size())) {
        ::close(fd);
        ThrowErrno(err, p);
    }
    // Some file systems report a failed write only at close, so its result counts too.
    if (::close(fd) != 0) ThrowErrno(errno, p);
}

void WriteTextLines(std::string_view path, const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += "\r\n";
    }
    // An empty list hands over an empty text.
    ReplaceFile(path, text.data(), text.size(), false);
}

}  // namespace platform
