// Compares two pictures of one screen and tells edge noise from a real
// difference. Two renderers draw the same scene with different
// anti-aliasing (grey or sub-pixel text, glyphs placed to the pixel or in
// between), which changes single pixels along every edge and may move a
// glyph by up to one pixel. So both pictures are blurred over a few pixels
// (the colour fringes of sub-pixel text average out), and each pixel is
// compared with the best match among its neighbours in the other blurred
// picture (a move of one pixel costs nothing). What stays is anything
// missing, moved by more than a pixel or recoloured: a word, an icon, a
// border, a fill.
//
// Usage: bench_picture_diff A.png B.png [MASK.png] [--plant X,Y,W,H]
// Prints one line: the share of pixels that differ by more than 2 % in a
// channel and the largest difference of one channel, then the share and the
// largest of the tolerant, blurred differences, and "same" when none is
// beyond kBlurredLimit, else "DIFFERENT" with the box holding those pixels
// (drawn into MASK.png when given). --plant first paints that rectangle of
// B with the colour just left of it, to prove a real change is seen.
// Exit code 0 for same, 1 for different, 2 when they cannot be compared.

#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QRect>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kRawLimit = 5;       // 2 % of 255
constexpr int kBlurredLimit = 20;  // 8 % of 255, after the blur
constexpr int kRadius = 3;

int channelDiff(QRgb p, QRgb q)
{
    return std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
}

// The picture's three channels as floats, blurred with a box of radius r,
// twice (close to a Gaussian); edges clamped.
std::vector<float> blurred(const QImage &image, int r)
{
    const int w = image.width();
    const int h = image.height();
    std::vector<float> a(size_t(w) * h * 3);
    for (int y = 0; y < h; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            float *p = &a[(size_t(y) * w + x) * 3];
            p[0] = qRed(line[x]);
            p[1] = qGreen(line[x]);
            p[2] = qBlue(line[x]);
        }
    }
    std::vector<float> b(a.size());
    const auto pass = [&](const std::vector<float> &in, std::vector<float> &out, bool horizontal) {
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                float sum[3] = {0, 0, 0};
                for (int d = -r; d <= r; ++d) {
                    const int xx = horizontal ? std::clamp(x + d, 0, w - 1) : x;
                    const int yy = horizontal ? y : std::clamp(y + d, 0, h - 1);
                    const float *q = &in[(size_t(yy) * w + xx) * 3];
                    for (int c = 0; c < 3; ++c)
                        sum[c] += q[c];
                }
                float *o = &out[(size_t(y) * w + x) * 3];
                for (int c = 0; c < 3; ++c)
                    o[c] = sum[c] / float(2 * r + 1);
            }
        }
    };
    for (int round = 0; round < 2; ++round) {
        pass(a, b, true);
        pass(b, a, false);
    }
    return a;
}

// Per pixel of `a`, the smallest difference of one channel to a pixel of `b`
// at most one pixel away.
std::vector<float> tolerant(const std::vector<float> &a, const std::vector<float> &b, int w, int h)
{
    std::vector<float> out(size_t(w) * h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const float *p = &a[(size_t(y) * w + x) * 3];
            float best = 255;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    const float *q = &b[(size_t(std::clamp(y + dy, 0, h - 1)) * w + std::clamp(x + dx, 0, w - 1)) * 3];
                    best = std::min(best, std::max({std::abs(p[0] - q[0]), std::abs(p[1] - q[1]), std::abs(p[2] - q[2])}));
                }
            }
            out[size_t(y) * w + x] = best;
        }
    }
    return out;
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench_picture_diff A.png B.png [MASK.png]\n");
        return 2;
    }
    const QImage a = QImage(QString::fromLocal8Bit(argv[1])).convertToFormat(QImage::Format_RGB32);
    QImage b = QImage(QString::fromLocal8Bit(argv[2])).convertToFormat(QImage::Format_RGB32);
    QString maskFile;
    for (int i = 3; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg == "--plant" && i + 1 < argc) {
            const QList<QByteArray> r = QByteArray(argv[++i]).split(',');
            const QRect rect = r.size() == 4 ? QRect(r[0].toInt(), r[1].toInt(), r[2].toInt(), r[3].toInt())
                                             : QRect();
            if (!b.isNull() && b.rect().contains(rect) && rect.x() > 0) {
                const QRgb fill = b.pixel(rect.x() - 1, rect.y());
                for (int y = rect.top(); y <= rect.bottom(); ++y)
                    for (int x = rect.left(); x <= rect.right(); ++x)
                        b.setPixel(x, y, fill);
            }
        } else {
            maskFile = QString::fromLocal8Bit(arg);
        }
    }
    if (a.isNull() || b.isNull() || a.size() != b.size()) {
        std::printf("cannot compare (%s)\n", a.size() != b.size() ? "sizes differ" : "not a picture");
        return 2;
    }
    const int w = a.width();
    const int h = a.height();

    long rawOver = 0;
    int rawMax = 0;
    for (int y = 0; y < h; ++y) {
        const auto *la = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const auto *lb = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            const int diff = channelDiff(la[x], lb[x]);
            rawOver += diff > kRawLimit;
            rawMax = std::max(rawMax, diff);
        }
    }

    const std::vector<float> ba = blurred(a, kRadius);
    const std::vector<float> bb = blurred(b, kRadius);
    std::vector<float> d = tolerant(ba, bb, w, h);
    const std::vector<float> back = tolerant(bb, ba, w, h);
    for (size_t i = 0; i < d.size(); ++i)
        d[i] = std::max(d[i], back[i]);
    QImage mask = a.convertToFormat(QImage::Format_RGB32);
    mask.fill(Qt::white);
    long blurOver = 0;
    float blurMax = 0;
    QRect box;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const float v = d[size_t(y) * w + x];
            blurMax = std::max(blurMax, v);
            if (v > kBlurredLimit) {
                ++blurOver;
                box |= QRect(x, y, 1, 1);
                mask.setPixel(x, y, qRgb(230, 0, 0));
            }
        }
    }
    const double total = double(w) * h;
    std::printf("%6.2f %% of pixels differ, largest %5.1f %%; tolerant: %6.3f %% beyond %.0f %%, largest %5.1f %%: ",
                100.0 * rawOver / total, 100.0 * rawMax / 255, 100.0 * blurOver / total, 100.0 * kBlurredLimit / 255,
                100.0 * blurMax / 255);
    if (blurOver == 0) {
        std::printf("same\n");
        return 0;
    }
    std::printf("DIFFERENT in %dx%d+%d+%d\n", box.width(), box.height(), box.x(), box.y());
    if (!maskFile.isEmpty())
        mask.save(maskFile);
    return 1;
}
