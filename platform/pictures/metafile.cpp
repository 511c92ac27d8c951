#include "platform/pictures/metafile.h"

#include <emf2svg.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QByteArray>
#include <QPainter>
#include <QPoint>
#include <QRect>
#include <QSvgRenderer>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>

extern "C" {
#include <libwmf/api.h>
#include <libwmf/gd.h>
#include <libwmf/ipa.h>
}

#include "platform/core/errors.h"

namespace platform {

namespace {

constexpr const char* kInvalid = "Metafile is not valid";

// The largest picture a metafile may ask for, per side; more is a damaged or
// hostile size, not a square picture.
constexpr int kMaxSide = 4096;
// The longest a metafile may take to draw; a damaged one may loop.
constexpr auto kTimeLimit = std::chrono::seconds(5);
// The most a drawing may hand back: the pixels of the largest picture and
// their size.
constexpr size_t kMaxOutput = size_t{kMaxSide} * kMaxSide * 4 + 8;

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

uint16_t Word16At(const std::vector<unsigned char>& b, size_t at) {
    return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}

int16_t Int16At(const std::vector<unsigned char>& b, size_t at) {
    return static_cast<int16_t>(Word16At(b, at));
}

// Where a metafile of the old kind is drawn, in the drawing library's units,
// and its size in pixels.
struct WmfFrame {
    wmfD_Rect box;
    unsigned int width;
    unsigned int height;
};

constexpr size_t kPlaceableSize = 22;
constexpr uint32_t kPlaceableKey = 0x9AC6CDD7;

bool IsPlaceable(const std::vector<unsigned char>& b) {
    return b.size() >= kPlaceableSize &&
           (uint32_t{Word16At(b, 0)} | uint32_t{Word16At(b, 2)} << 16) == kPlaceableKey;
}

// The frame a metafile gives itself: the placeable header's box at its units
// per inch, else the window extent that its records set first, one unit to a
// pixel; its top-left corner is the window origin. The box is given in the
// library's units, points from the window origin: a placeable file's unit is
// 72 / units-per-inch points, a plain file's (in the default mapping mode)
// one point.
std::optional<WmfFrame> FrameOf(const std::vector<unsigned char>& b) {
    if (IsPlaceable(b)) {
        const int64_t w = int64_t{Int16At(b, 10)} - Int16At(b, 6);
        const int64_t h = int64_t{Int16At(b, 12)} - Int16At(b, 8);
        const int64_t inch = Word16At(b, 14);
        if (w <= 0 || h <= 0 || inch <= 0) return std::nullopt;
        const int64_t pw = (w * 96 + inch / 2) / inch;
        const int64_t ph = (h * 96 + inch / 2) / inch;
        if (pw <= 0 || ph <= 0 || pw > kMaxSide || ph > kMaxSide) return std::nullopt;
        const double points = 72.0 / static_cast<double>(inch);
        return WmfFrame{{{0, 0}, {static_cast<float>(w * points), static_cast<float>(h * points)}},
                        static_cast<unsigned>(pw),
                        static_cast<unsigned>(ph)};
    }
    // Records of 16-bit words after the 18-byte header: a 32-bit size in
    // words, the function, its parameters.
    constexpr uint16_t kSetMapMode = 0x0103;
    constexpr uint16_t kSetWindowExt = 0x020C;
    constexpr int16_t kMapText = 1;
    size_t at = 18;
    while (at + 6 <= b.size()) {
        const uint64_t words = uint64_t{Word16At(b, at)} | uint64_t{Word16At(b, at + 2)} << 16;
        const uint16_t function = Word16At(b, at + 4);
        if (words < 3 || function == 0) break;
        if (function == kSetMapMode && at + 8 <= b.size() && Int16At(b, at + 6) != kMapText) break;
        if (function == kSetWindowExt && at + 10 <= b.size()) {
            const int w = Int16At(b, at + 8);
            const int h = Int16At(b, at + 6);
            if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) break;
            return WmfFrame{{{0, 0}, {static_cast<float>(w), static_cast<float>(h)}},
                            static_cast<unsigned>(w),
                            static_cast<unsigned>(h)};
        }
        if (words > (b.size() - at) / 2) break;
        at += static_cast<size_t>(words) * 2;
    }
    return std::nullopt;
}

// What a metafile leaves undrawn shows what lies under it. The drawing
// library starts every picture white; each play starts it instead with this
// colour, fully see-through, which no opaque drawing leaves behind.
constexpr int kUndrawn = 0x7F000000;

void (*library_begin)(wmfAPI*) = nullptr;

void BeginUndrawn(wmfAPI* api) {
    library_begin(api);
    wmf_gd_t* device = WMF_GD_GetData(api);
    // The library keeps its picture first in its own device data; without
    // the pixels to mark, the picture stays on white.
    void* const* data = static_cast<void* const*>(device->gd_data);
    int* pixels = data && *data ? wmf_gd_image_pixels(*data) : nullptr;
    if (!pixels) return;
    std::fill(pixels, pixels + size_t{device->width} * device->height, kUndrawn);
}

unsigned char* PutWord32(unsigned char* at, uint32_t v) {
    for (int i = 0; i < 4; ++i) *at++ = static_cast<unsigned char>((v >> (8 * i)) & 0xFF);
    return at;
}

// Runs in the child: libwmf draws the metafile at 96 pixels per inch into its
// frame and hands back its size, then its pixels as 32-bit ARGB, the undrawn
// ones 0.
std::optional<std::string> WmfToPixels(const std::vector<unsigned char>& bytes) {
    wmfAPI* api = nullptr;
    wmfAPI_Options options;
    std::memset(&options, 0, sizeof options);
    options.function = wmf_gd_function;
    const unsigned long flags =
        WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG;
    if (wmf_api_create(&api, flags, &options) != wmf_E_None) return std::nullopt;
    std::vector<unsigned char> data(bytes);
    wmfD_Rect bbox;
    bool ok = wmf_mem_open(api, data.data(), static_cast<long>(data.size())) == wmf_E_None &&
              wmf_scan(api, 0, &bbox) == wmf_E_None;
    // A file that gives no frame is drawn in the box around its drawing.
    std::optional<WmfFrame> frame = ok ? FrameOf(bytes) : std::nullopt;
    if (ok && !frame) {
        WmfFrame around{bbox, 0, 0};
        ok = wmf_display_size(api, &around.width, &around.height, 96, 96) == wmf_E_None &&
             around.width > 0 && around.height > 0 && around.width <= kMaxSide &&
             around.height <= kMaxSide;
        frame = around;
    }
    std::string out;
    if (ok) {
        wmf_gd_t* device = WMF_GD_GetData(api);
        device->type = wmf_gd_image;
        device->width = frame->width;
        device->height = frame->height;
        device->bbox = frame->box;
        auto* functions = static_cast<wmfFunctionReference*>(api->function_reference);
        library_begin = functions->device_begin;
        functions->device_begin = BeginUndrawn;
        wmfD_Rect played = frame->box;
        ok = wmf_play(api, 0, &played) == wmf_E_None && device->gd_image;
        const int* pixels = ok ? wmf_gd_image_pixels(device->gd_image) : nullptr;
        ok = pixels != nullptr;
        if (ok) {
            const size_t count = size_t{frame->width} * frame->height;
            out.resize(8 + count * 4);
            auto* at = reinterpret_cast<unsigned char*>(out.data());
            at = PutWord32(at, frame->width);
            at = PutWord32(at, frame->height);
            for (size_t i = 0; i < count; ++i) {
                const auto p = static_cast<uint32_t>(pixels[i]);
                // The library's alpha runs from 0, opaque, to 127.
                at = PutWord32(at, (p >> 24) == 127 ? 0u : (0xFF000000u | (p & 0xFFFFFFu)));
            }
        }
    }
    wmf_api_destroy(api);
    if (!ok) return std::nullopt;
    return out;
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

void SetInt32At(std::vector<unsigned char>& b, size_t at, uint32_t v) {
    PutWord32(b.data() + at, v);
}

// Where an enhanced metafile is shown: its frame (in hundredths of a
// millimetre) on the device it was made for, in that device's pixels.
std::optional<QRect> EnhancedMetafileFrame(const std::vector<unsigned char>& b) {
    constexpr size_t kHeaderSize = 88;
    if (b.size() < kHeaderSize || Int32At(b, 0) != 1 || Int32At(b, 40) != 0x464D4520) {
        return std::nullopt;
    }
    const int64_t frame_l = Int32At(b, 24), frame_t = Int32At(b, 28);
    const int64_t frame_w = int64_t{Int32At(b, 32)} - frame_l;
    const int64_t frame_h = int64_t{Int32At(b, 36)} - frame_t;
    const int64_t device_w = Int32At(b, 72), device_h = Int32At(b, 76);
    const int64_t mm_w = Int32At(b, 80), mm_h = Int32At(b, 84);
    if (frame_w <= 0 || frame_h <= 0 || device_w <= 0 || device_h <= 0 || mm_w <= 0 || mm_h <= 0) {
        return std::nullopt;
    }
    // No device is a million pixels or millimetres a side; larger values
    // would overflow the sums below.
    constexpr int64_t kLargestDevice = int64_t{1} << 20;
    if (device_w > kLargestDevice || device_h > kLargestDevice || mm_w > kLargestDevice ||
        mm_h > kLargestDevice) {
        return std::nullopt;
    }
    // Rounded to the nearest pixel, halves away from zero.
    auto pixels = [](int64_t hundredths, int64_t device, int64_t mm) {
        const int64_t scaled = hundredths * device;
        const int64_t half = mm * 50;
        return scaled >= 0 ? (scaled + half) / (mm * 100) : -((-scaled + half) / (mm * 100));
    };
    const int64_t w = pixels(frame_w, device_w, mm_w);
    const int64_t h = pixels(frame_h, device_h, mm_h);
    const int64_t l = pixels(frame_l, device_w, mm_w);
    const int64_t t = pixels(frame_t, device_h, mm_h);
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) return std::nullopt;
    if (std::abs(l) > (int64_t{1} << 24) || std::abs(t) > (int64_t{1} << 24)) return std::nullopt;
    return QRect(static_cast<int>(l), static_cast<int>(t), static_cast<int>(w),
                 static_cast<int>(h));
}

// Where the SVG the converter makes starts in the picture: at the left and
// top of the header's bounds, in device pixels.
std::optional<QPoint> SvgCorner(const std::vector<unsigned char>& b, const QRect& frame) {
    const int64_t x = int64_t{Int32At(b, 8)} - frame.left();
    const int64_t y = int64_t{Int32At(b, 12)} - frame.top();
    constexpr int64_t kFar = int64_t{1} << 24;
    if (std::abs(x) > kFar || std::abs(y) > kFar) return std::nullopt;
    return QPoint(static_cast<int>(x), static_cast<int>(y));
}

// The converter moves the drawing by the window and viewport origins only
// under a mapping mode with extents; under the default mode, where a unit is
// a pixel, it leaves them out. A file that sets an origin but no mapping mode
// nor extents draws the same under the anisotropic mode with extents of 1 to
// 1, so it is given those first.
std::vector<unsigned char> WithOriginsHonoured(const std::vector<unsigned char>& b) {
    constexpr int32_t kSetWindowExt = 9, kSetWindowOrg = 10, kSetViewportExt = 11,
                      kSetViewportOrg = 12, kSetMapMode = 17, kEof = 14, kAnisotropic = 8;
    const auto header = static_cast<size_t>(static_cast<uint32_t>(Int32At(b, 4)));
    if (header < 88 || header > b.size()) return b;
    bool origin = false;
    for (size_t at = header; at + 8 <= b.size();) {
        const int32_t type = Int32At(b, at);
        const auto size = static_cast<uint32_t>(Int32At(b, at + 4));
        if (type == kSetMapMode || type == kSetWindowExt || type == kSetViewportExt) return b;
        if (type == kSetWindowOrg || type == kSetViewportOrg) origin = true;
        if (type == kEof || size < 8 || size > b.size() - at) break;
        at += size;
    }
    if (!origin) return b;
    std::vector<unsigned char> out(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(header));
    const auto put = [&out](std::initializer_list<uint32_t> values) {
        for (uint32_t v : values) {
            for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
        }
    };
    put({kSetMapMode, 12, kAnisotropic});
    put({kSetWindowExt, 16, 1, 1});
    put({kSetViewportExt, 16, 1, 1});
    const auto added = static_cast<uint32_t>(out.size() - header);
    out.insert(out.end(), b.begin() + static_cast<std::ptrdiff_t>(header), b.end());
    SetInt32At(out, 48, static_cast<uint32_t>(Int32At(b, 48)) + added);  // bytes
    SetInt32At(out, 52, static_cast<uint32_t>(Int32At(b, 52)) + 3);      // records
    return out;
}

// A picture of size with nothing drawn yet: see-through (alpha 0) throughout.
QImage Undrawn(QSize size) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) throw PictureError(kInvalid);
    image.fill(Qt::transparent);
    return image;
}

// Every pixel drawn or undrawn: one that the drawing covers less than half is
// left undrawn, the others made opaque in their own colour.
void SettleCoverage(QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = line[x];
            const int alpha = qAlpha(p);
            if (alpha == 255) continue;
            line[x] = alpha < 128 ? 0 : (qUnpremultiply(p) | 0xFF000000u);
        }
    }
}

}  // namespace

QImage RenderWindowsMetafile(const std::vector<unsigned char>& bytes) {
    const std::optional<std::string> out = RunIsolated([&] { return WmfToPixels(bytes); });
    if (!out || out->size() < 8) throw PictureError(kInvalid);
    const auto* raw = reinterpret_cast<const unsigned char*>(out->data());
    auto word = [raw](size_t at) {
        return uint32_t{raw[at]} | uint32_t{raw[at + 1]} << 8 | uint32_t{raw[at + 2]} << 16 |
               uint32_t{raw[at + 3]} << 24;
    };
    const uint32_t width = word(0), height = word(4);
    if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide ||
        out->size() != 8 + size_t{width} * height * 4) {
        throw PictureError(kInvalid);
    }
    QImage image = Undrawn(QSize(static_cast<int>(width), static_cast<int>(height)));
    for (uint32_t y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(static_cast<int>(y)));
        for (uint32_t x = 0; x < width; ++x) line[x] = word(8 + (size_t{y} * width + x) * 4);
    }
    return image;
}

QImage RenderEnhancedMetafile(const std::vector<unsigned char>& bytes) {
    const std::optional<QRect> frame = EnhancedMetafileFrame(bytes);
    const std::optional<QPoint> corner = frame ? SvgCorner(bytes, *frame) : std::nullopt;
    if (!corner) throw PictureError(kInvalid);
    const std::optional<std::string> svg =
        RunIsolated([&] { return EmfToSvg(WithOriginsHonoured(bytes)); });
    if (!svg) throw PictureError(kInvalid);
    QSvgRenderer renderer(QByteArray::fromStdString(*svg));
    if (!renderer.isValid()) throw PictureError(kInvalid);
    QImage image = Undrawn(frame->size());
    {
        QPainter painter(&image);
        // Drawn at the device's own pixels, placed by the frame. The drawing
        // commands name a pixel by its top-left corner and SVG by its edges:
        // half a pixel down and right, a one-pixel line on a command's
        // coordinate covers that pixel whole rather than halves of two, and
        // edges fall between pixels.
        renderer.render(&painter,
                        QRectF(QPointF(*corner) + QPointF(0.5, 0.5), renderer.viewBoxF().size()));
    }
    SettleCoverage(image);
    return image;
}

}  // namespace platform
