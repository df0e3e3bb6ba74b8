#include "digitimages.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace ravix {

namespace {

int digitAt(const QString &text, qsizetype index)
{
    return text[index].unicode() - u'0';
}

} // namespace

int DigitImages::pictureOf(const Band &band, std::span<const int> digits) const
{
    const int first = digits[size_t(band.first)];
    return band.second < 0 ? first : first * 10 + digits[size_t(band.second)];
}

std::optional<DigitImages> DigitImages::make(std::span<const qsizetype> indexes,
                                             std::span<const QRectF> reaches,
                                             const FaceSurface::Pixels &pixels,
                                             const PaintDigits &paintDigits)
{
    const int depth = QImage::toPixelFormat(pixels.format).bitsPerPixel();
    if (pixels.format == QImage::Format_Invalid || depth % 8 != 0 || pixels.size.isEmpty() ||
        indexes.size() != reaches.size() || reaches.empty())
        return std::nullopt;
    const int bytes = depth / 8;
    const int width = pixels.size.width();
    const int height = pixels.size.height();
    const auto places = int(reaches.size());

    // Each place's columns: its reach in device pixels, a pixel wider on each side than the
    // rounding alone would give, against any rounding of the glyphs' places at a fractional
    // ratio.
    std::vector<int> from(reaches.size());
    std::vector<int> to(reaches.size());
    std::vector<int> top(reaches.size());
    std::vector<int> bottom(reaches.size());
    for (int p = 0; p < places; ++p) {
        const QRectF &reach = reaches[size_t(p)];
        from[size_t(p)] = std::clamp(int(std::floor(reach.left() * pixels.ratio)) - 1, 0, width);
        to[size_t(p)] = std::clamp(int(std::ceil(reach.right() * pixels.ratio)) + 1, 0, width);
        top[size_t(p)] = std::clamp(int(std::floor(reach.top() * pixels.ratio)) - 1, 0, height);
        bottom[size_t(p)] = std::clamp(int(std::ceil(reach.bottom() * pixels.ratio)) + 1, 0, height);
    }
    // The bands: runs of columns reached by the same places.
    DigitImages images;
    images.m_pixels = pixels;
    images.m_indexes.assign(indexes.begin(), indexes.end());
    std::vector<int> reaching;
    std::vector<int> last;
    for (int x = 0; x <= width; ++x) {
        reaching.clear();
        for (int p = 0; x < width && p < places; ++p) {
            if (from[size_t(p)] <= x && x < to[size_t(p)])
                reaching.push_back(p);
        }
        if (reaching.size() > 2)
            return std::nullopt;
        if (reaching == last) {
            if (!reaching.empty())
                ++images.m_bands.back().width;
            continue;
        }
        last = reaching;
        if (reaching.empty())
            continue;
        const int first = reaching[0];
        const int second = reaching.size() > 1 ? reaching[1] : -1;
        const int rowsFrom =
            second < 0 ? top[size_t(first)] : std::min(top[size_t(first)], top[size_t(second)]);
        const int rowsTo =
            second < 0 ? bottom[size_t(first)] : std::max(bottom[size_t(first)], bottom[size_t(second)]);
        images.m_bands.push_back(Band{x, 1, first, second, rowsFrom, rowsTo - rowsFrom, QImage()});
    }

    // The faces to paint: with one digit everywhere, or, where bands have two places, with
    // every pair of digits, the places of each pair taking the one and the other digit
    // (neighbouring places of a row of pairs take turns).
    std::vector<int> side(reaches.size(), -1);
    bool pairs = false;
    for (size_t b = 0; b < images.m_bands.size(); ++b) {
        const Band &band = images.m_bands[b];
        if (band.second < 0)
            continue;
        pairs = true;
        int &first = side[size_t(band.first)];
        int &second = side[size_t(band.second)];
        if (first < 0 && second < 0)
            first = 0;
        if (first < 0)
            first = 1 - second;
        if (second < 0)
            second = 1 - first;
        // Places that reach one column together are neighbours on the line, so the pairs
        // form rows and each place takes the other side from its neighbour's; where that
        // did not hold, no set of faces would give every pair.
        if (first == second)
            return std::nullopt;
    }
    const int count = pairs ? 100 : 10;
    for (Band &band : images.m_bands) {
        band.pictures = QImage(band.width * (band.second < 0 ? 10 : 100), band.height, pixels.format);
        band.pictures.setDevicePixelRatio(1);
    }
    QImage face(pixels.size, pixels.format);
    face.setDevicePixelRatio(pixels.ratio);
    std::vector<int> digits(reaches.size());
    for (int n = 0; n < count; ++n) {
        const int one = pairs ? n / 10 : n;
        const int other = pairs ? n % 10 : n;
        for (int p = 0; p < places; ++p)
            digits[size_t(p)] = side[size_t(p)] == 1 ? other : one;
        {
            QPainter painter(&face);
            paintDigits(painter, digits);
        }
        for (Band &band : images.m_bands) {
            const int picture = images.pictureOf(band, digits);
            // A place alone in its band shows its digit in many of the faces; one is enough.
            if (band.second < 0 && n != (pairs ? picture * 11 : picture))
                continue;
            const size_t length = size_t(band.width) * size_t(bytes);
            for (int y = 0; y < band.height; ++y) {
                std::memcpy(band.pictures.scanLine(y) + size_t(picture) * length,
                            face.constScanLine(band.top + y) + size_t(band.left) * size_t(bytes), length);
            }
        }
    }
    return images;
}

void DigitImages::piecesFor(const QString &from, const QString &to,
                            std::vector<FaceSurface::Piece> &pieces) const
{
    for (const Band &band : m_bands) {
        const qsizetype first = m_indexes[size_t(band.first)];
        const qsizetype second = band.second < 0 ? first : m_indexes[size_t(band.second)];
        if (from[first] == to[first] && from[second] == to[second])
            continue;
        int picture = digitAt(to, first);
        if (band.second >= 0)
            picture = picture * 10 + digitAt(to, second);
        pieces.push_back(FaceSurface::Piece{QPoint(band.left, band.top), &band.pictures,
                                            QRect(picture * band.width, 0, band.width, band.height)});
    }
}

} // namespace ravix
