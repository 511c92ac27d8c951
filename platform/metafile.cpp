#include "platform/metafile.h"

#include <emf2svg.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QByteArray>
#include <QPainter>
#include <QSvgRenderer>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <string>

extern "C" {
#include <libwmf/api.h>
#include <libwmf/gd.h>
}

#include "platform/errors.h"

namespace platform {

namespace {

constexpr const char* kInvalid = "Metafile is not valid";

// The largest picture a metafile may ask for, per side; more is a damaged or
// hostile size, not a square picture.
constexpr int kMaxSide = 4096;
// The longest a metafile may take to draw; a damaged one may loop.
constexpr auto kTimeLimit = std::chrono::seconds(5);
// The most a drawing may hand back.
constexpr size_t kMaxOutput = 64u << 20;

// The metafile libraries read damaged files past their ends and can crash the
// process that runs them, so they run in a child of their own: what it writes
// to the pipe is the result; a crash, a hang or a non-zero exit is a damaged
// file. The child touches no Qt and leaves with _exit, so nothing of the
// parent's state is run or flushed twice.
std::optional<std::string> RunIsolated(const std::function<std::optional<std::string>()>& work) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return std::nullopt;
    const pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return std::nullopt;
    }
    if (pid == 0) {
        close(fds[0]);
        std::optional<std::string> out;
        try {
            out = work();
        } catch (...) {
        }
        if (!out) _exit(1);
        const char* p = out->data();
        size_t left = out->size();
        while (left > 0) {
            const ssize_t n = write(fds[1], p, left);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) _exit(1);
            p += n;
            left -= static_cast<size_t>(n);
        }
        _exit(0);
    }
    close(fds[1]);
    std::string result;
    bool complete = false;
    bool failed = false;
    const auto deadline = std::chrono::steady_clock::now() + kTimeLimit;
    while (!complete && !failed) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            failed = true;
            break;
        }
        pollfd pfd{fds[0], POLLIN, 0};
        const int ready = poll(&pfd, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) {
            failed = true;
            break;
        }
        char buffer[65536];
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) failed = true;
        if (n == 0) complete = true;
        if (n > 0) {
            result.append(buffer, static_cast<size_t>(n));
            if (result.size() > kMaxOutput) failed = true;
        }
    }
    close(fds[0]);
    if (failed) kill(pid, SIGKILL);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (failed || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return result;
}

int SinkToString(void* context, char* buffer, int length) {
    static_cast<std::string*>(context)->append(buffer, static_cast<size_t>(length));
    return length;
}

// Runs in the child: libwmf draws the metafile at 96 pixels per inch and
// hands back a PNG.
std::optional<std::string> WmfToPng(const std::vector<unsigned char>& bytes) {
    wmfAPI* api = nullptr;
    wmfAPI_Options options;
    std::memset(&options, 0, sizeof options);
    options.function = wmf_gd_function;
    const unsigned long flags =
        WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG;
    if (wmf_api_create(&api, flags, &options) != wmf_E_None) return std::nullopt;
    std::string png;
    std::vector<unsigned char> data(bytes);
    wmfD_Rect bbox;
    unsigned int width = 0, height = 0;
    bool ok = wmf_mem_open(api, data.data(), static_cast<long>(data.size())) == wmf_E_None &&
              wmf_scan(api, 0, &bbox) == wmf_E_None &&
              wmf_display_size(api, &width, &height, 96, 96) == wmf_E_None && width > 0 &&
              height > 0 && width <= kMaxSide && height <= kMaxSide;
    if (ok) {
        wmf_gd_t* device = WMF_GD_GetData(api);
        device->type = wmf_gd_png;
        device->flags |= WMF_GD_OUTPUT_MEMORY | WMF_GD_OWN_BUFFER;
        device->sink.context = &png;
        device->sink.function = SinkToString;
        device->width = width;
        device->height = height;
        device->bbox = bbox;
        ok = wmf_play(api, 0, &bbox) == wmf_E_None && !png.empty();
    }
    wmf_api_destroy(api);
    if (!ok) return std::nullopt;
    return png;
}

// Runs in the child: libemf2svg turns the drawing commands into SVG text.
std::optional<std::string> EmfToSvg(const std::vector<unsigned char>& bytes) {
    std::vector<char> data(bytes.begin(), bytes.end());
    generatorOptions options;
    std::memset(&options, 0, sizeof options);
    char svg_namespace[] = "svg";
    options.nameSpace = svg_namespace;
    options.svgDelimiter = true;
    options.emfplus = true;
    char* out = nullptr;
    size_t length = 0;
    const int ok = emf2svg(data.data(), data.size(), &out, &length, &options);
    std::optional<std::string> svg;
    if (ok && out && length > 0) svg = std::string(out, length);
    std::free(out);
    return svg;
}

int32_t Int32At(const std::vector<unsigned char>& b, size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | b[at + static_cast<size_t>(i)];
    return static_cast<int32_t>(v);
}

// The size an enhanced metafile is shown at: its frame (in hundredths of a
// millimetre) on the device it was made for.
std::optional<QSize> EnhancedMetafileSize(const std::vector<unsigned char>& b) {
    constexpr size_t kHeaderSize = 88;
    if (b.size() < kHeaderSize || Int32At(b, 0) != 1 || Int32At(b, 40) != 0x464D4520) {
        return std::nullopt;
    }
    const int64_t frame_w = int64_t{Int32At(b, 32)} - Int32At(b, 24);
    const int64_t frame_h = int64_t{Int32At(b, 36)} - Int32At(b, 28);
    const int64_t device_w = Int32At(b, 72), device_h = Int32At(b, 76);
    const int64_t mm_w = Int32At(b, 80), mm_h = Int32At(b, 84);
    if (frame_w <= 0 || frame_h <= 0 || device_w <= 0 || device_h <= 0 || mm_w <= 0 || mm_h <= 0) {
        return std::nullopt;
    }
    const int64_t w = (frame_w * device_w + mm_w * 50) / (mm_w * 100);
    const int64_t h = (frame_h * device_h + mm_h * 50) / (mm_h * 100);
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) return std::nullopt;
    return QSize(static_cast<int>(w), static_cast<int>(h));
}

// What a drawing leaves untouched shows white, as on a fresh bitmap.
QImage OnWhite(QSize size, const std::function<void(QPainter&)>& draw) {
    QImage image(size, QImage::Format_RGB32);
    if (image.isNull()) throw PictureError(kInvalid);
    image.fill(Qt::white);
    QPainter painter(&image);
    draw(painter);
    return image;
}

}  // namespace

QImage RenderWindowsMetafile(const std::vector<unsigned char>& bytes) {
    const std::optional<std::string> png = RunIsolated([&] { return WmfToPng(bytes); });
    if (!png) throw PictureError(kInvalid);
    QImage drawn;
    if (!drawn.loadFromData(QByteArray::fromStdString(*png), "PNG")) throw PictureError(kInvalid);
    return OnWhite(drawn.size(), [&](QPainter& painter) { painter.drawImage(0, 0, drawn); });
}

QImage RenderEnhancedMetafile(const std::vector<unsigned char>& bytes) {
    const std::optional<QSize> size = EnhancedMetafileSize(bytes);
    if (!size) throw PictureError(kInvalid);
    const std::optional<std::string> svg = RunIsolated([&] { return EmfToSvg(bytes); });
    if (!svg) throw PictureError(kInvalid);
    QSvgRenderer renderer(QByteArray::fromStdString(*svg));
    if (!renderer.isValid()) throw PictureError(kInvalid);
    return OnWhite(*size, [&](QPainter& painter) {
        renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(*size)));
    });
}

}  // namespace platform
