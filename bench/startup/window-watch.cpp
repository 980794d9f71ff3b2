// Watches a program's window from outside, as the user would see it: starts
// the program, waits for its window to be mapped on the X display, then reads
// the window's pixels over and over and prints when what it shows settled.
//
//   bench_window_watch [--first | --settle MS] [--timeout MS] -- PROGRAM [ARG...]
//
// Prints "drawn: N ms" (milliseconds from the launch to the first reading
// of the picture the window then kept for --settle milliseconds, default
// 800, at most a few 16-pixel blocks apart: a text cursor's blinking does not
// count; with --first, to the first reading with anything drawn) and
// "mapped: N ms", stops the program (SIGTERM) and exits 0; exits 1 when the
// window is not mapped or does not settle within --timeout (default 15000).
// A window of one colour has nothing drawn yet; a screen that keeps moving (a
// turning spinner) has not settled. Only the first window mapped on the
// display counts, so run it on a display of its own.
#include <xcb/xcb.h>

#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kBlock = 16;
// Blocks that may differ between two readings of one settled picture: a
// blinking text cursor covers two of them at most.
constexpr size_t kNoiseBlocks = 4;

double nowMs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// One hash per 16x16 block of the window's picture.
std::vector<uint64_t> blockHashes(const uint8_t *pixels, int width, int height, int stride)
{
    const int columns = (width + kBlock - 1) / kBlock;
    const int rows = (height + kBlock - 1) / kBlock;
    std::vector<uint64_t> hashes(size_t(columns) * size_t(rows), 1469598103934665603ull);
    for (int y = 0; y < height; ++y) {
        const auto *line = reinterpret_cast<const uint32_t *>(pixels + size_t(y) * size_t(stride));
        for (int x = 0; x < width; ++x) {
            uint64_t &h = hashes[size_t(y / kBlock) * size_t(columns) + size_t(x / kBlock)];
            h = (h ^ (line[x] & 0xffffffu)) * 1099511628211ull;
        }
    }
    return hashes;
}

bool oneColour(const uint8_t *pixels, int width, int height, int stride)
{
    const uint32_t colour = *reinterpret_cast<const uint32_t *>(pixels) & 0xffffffu;
    for (int y = 0; y < height; ++y) {
        const auto *line = reinterpret_cast<const uint32_t *>(pixels + size_t(y) * size_t(stride));
        for (int x = 0; x < width; ++x) {
            if ((line[x] & 0xffffffu) != colour)
                return false;
        }
    }
    return true;
}

size_t differingBlocks(const std::vector<uint64_t> &a, const std::vector<uint64_t> &b)
{
    if (a.size() != b.size())
        return a.size() + b.size();
    size_t n = 0;
    for (size_t i = 0; i < a.size(); ++i)
        n += a[i] != b[i];
    return n;
}

int usage()
{
    std::fprintf(stderr, "usage: bench_window_watch [--first | --settle MS] [--timeout MS] -- PROGRAM [ARG...]\n");
    return 2;
}

} // namespace

int main(int argc, char *argv[])
{
    double settleMs = 800;
    double timeoutMs = 15000;
    bool firstDrawn = false;
    int first = 1;
    for (; first < argc; ++first) {
        const std::string arg = argv[first];
        if (arg == "--") {
            ++first;
            break;
        }
        if (arg == "--first") {
            firstDrawn = true;
            continue;
        }
        if ((arg == "--settle" || arg == "--timeout") && first + 1 < argc) {
            (arg == "--settle" ? settleMs : timeoutMs) = std::atof(argv[++first]);
            continue;
        }
        return usage();
    }
    if (first >= argc)
        return usage();

    int screenNumber = 0;
    xcb_connection_t *x = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(x)) {
        std::fprintf(stderr, "bench_window_watch: no X display\n");
        return 2;
    }
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(x));
    for (int i = 0; i < screenNumber; ++i)
        xcb_screen_next(&it);
    const xcb_window_t root = it.data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(x, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(x);

    const double launched = nowMs();
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[first], argv + first);
        _exit(127);
    }
    const auto stop = [child](int code) {
        kill(child, SIGTERM);
        waitpid(child, nullptr, 0);
        return code;
    };

    xcb_window_t window = 0;
    double mappedAt = 0;
    std::vector<uint64_t> last;
    double lastChangedAt = 0;
    bool drawnOnce = false;
    while (nowMs() - launched < timeoutMs) {
        while (xcb_generic_event_t *event = xcb_poll_for_event(x)) {
            if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY && !window) {
                window = reinterpret_cast<xcb_map_notify_event_t *>(event)->window;
                mappedAt = nowMs();
            }
            std::free(event);
        }
        if (waitpid(child, nullptr, WNOHANG) == child) {
            std::fprintf(stderr, "bench_window_watch: %s quit first\n", argv[first]);
            return 1;
        }
        if (!window) {
            usleep(1000);
            continue;
        }
        xcb_get_geometry_reply_t *geometry = xcb_get_geometry_reply(x, xcb_get_geometry(x, window), nullptr);
        if (!geometry)
            return stop(1);
        const int width = geometry->width;
        const int height = geometry->height;
        std::free(geometry);
        const double readAt = nowMs();
        xcb_get_image_reply_t *image = xcb_get_image_reply(
            x, xcb_get_image(x, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0, width, height, ~0u), nullptr);
        if (!image || image->depth < 24 || xcb_get_image_data_length(image) < width * height * 4) {
            std::free(image);
            usleep(2000);
            continue;
        }
        const uint8_t *pixels = xcb_get_image_data(image);
        if (oneColour(pixels, width, height, width * 4)) {
            std::free(image);
            usleep(2000);
            continue;
        }
        std::vector<uint64_t> hashes = blockHashes(pixels, width, height, width * 4);
        std::free(image);
        if (firstDrawn) {
            std::printf("mapped: %.0f ms\ndrawn: %.0f ms\n", mappedAt - launched, readAt - launched);
            std::fflush(stdout);
            return stop(0);
        }
        if (!drawnOnce || differingBlocks(hashes, last) > kNoiseBlocks) {
            last = std::move(hashes);
            lastChangedAt = readAt;
            drawnOnce = true;
        } else if (readAt - lastChangedAt >= settleMs) {
            std::printf("mapped: %.0f ms\ndrawn: %.0f ms\n", mappedAt - launched, lastChangedAt - launched);
            std::fflush(stdout);
            return stop(0);
        }
        usleep(2000);
    }
    std::fprintf(stderr, "bench_window_watch: %s\n", window ? "the window did not settle" : "no window was mapped");
    return stop(1);
}
