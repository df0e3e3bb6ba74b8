#include "facelabel.h"

#include <QBackingStore>
#include <QEvent>
#include <QFontMetricsF>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <QWindow>
#include <algorithm>
#include <array>
#include <cstring>

namespace ravix {

namespace {

// Whether every digit is as wide as 0, reaches as far past its advance when it ends the
// text, and no pair of digits or colons is kerned, so that a face is as wide as any other
// of its form.
bool digitsAlike(const QFont &font)
{
    const QFontMetricsF metrics(font);
    const QString chars = QStringLiteral("0123456789:");
    const qreal digit = metrics.horizontalAdvance(QLatin1Char('0'));
    // A glyph reaching past its advance at the end of a line widens the line by as much.
    const auto overhang = [&metrics](QChar c) { return std::min(metrics.rightBearing(c), qreal(0)); };
    const qreal digitOverhang = overhang(QLatin1Char('0'));
    for (QChar c : chars.first(10)) {
        if (metrics.horizontalAdvance(c) != digit || overhang(c) != digitOverhang)
            return false;
    }
    for (QChar a : chars) {
        for (QChar b : chars) {
            if (metrics.horizontalAdvance(QString(a) + b) !=
                metrics.horizontalAdvance(a) + metrics.horizontalAdvance(b))
                return false;
        }
    }
    return true;
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// The pictures below are of 32-bit pixels; rows are compared and copied as such.
const quint32 *row(const QImage &image, int y)
{
    return reinterpret_cast<const quint32 *>(image.constScanLine(y));
}

// The smallest rectangle holding every pixel in which two pictures of one size differ;
// empty when they are alike.
QRect differingRect(const QImage &a, const QImage &b)
{
    const int width = a.width();
    int left = width;
    int right = -1;
    int top = -1;
    int bottom = -1;
    for (int y = 0; y < a.height(); ++y) {
        const quint32 *pa = row(a, y);
        const quint32 *pb = row(b, y);
        if (std::memcmp(pa, pb, size_t(width) * sizeof(quint32)) == 0)
            continue;
        if (top < 0)
            top = y;
        bottom = y;
        for (int x = 0; x < left; ++x) {
            if (pa[x] != pb[x]) {
                left = x;
                break;
            }
        }
        for (int x = width - 1; x > right; --x) {
            if (pa[x] != pb[x]) {
                right = x;
                break;
            }
        }
    }
    return top < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// Copies a part of one picture into another at a place, pixel for pixel.
void copyInto(QImage &to, QPoint at, const QImage &from, const QRect &part)
{
    const size_t bytes = size_t(part.width()) * sizeof(quint32);
    const qsizetype toLine = to.bytesPerLine();
    const qsizetype fromLine = from.bytesPerLine();
    uchar *target = to.bits() + at.y() * toLine + qsizetype(at.x()) * qsizetype(sizeof(quint32));
    const uchar *source =
        from.constBits() + part.y() * fromLine + qsizetype(part.x()) * qsizetype(sizeof(quint32));
    for (int y = 0; y < part.height(); ++y, target += toLine, source += fromLine)
        std::memcpy(target, source, bytes);
}

bool samePixels(const QImage &a, const QImage &b)
{
    return differingRect(a, b).isEmpty();
}

bool solidAndOpaque(const QBrush &brush)
{
    return brush.style() == Qt::SolidPattern && brush.color().alpha() == 255;
}

} // namespace

FaceLabel::FaceLabel(QWidget *parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignCenter);
}

bool FaceLabel::fontDigitsAlike() const
{
    // Measured when first asked for: a label made with its parent's font and given the
    // face's own at once would measure twice before its first frame.
    if (!m_digitsAlike)
        m_digitsAlike = digitsAlike(font());
    return *m_digitsAlike;
}

QString FaceLabel::form(const QString &text)
{
    QString f = text;
    for (QChar &c : f) {
        if (isDigit(c))
            c = u'0';
    }
    return f;
}

bool FaceLabel::sameForm(const QString &a, const QString &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a[i] != b[i] && !(isDigit(a[i]) && isDigit(b[i])))
            return false;
    }
    return true;
}

void FaceLabel::showFace(const QString &face)
{
    if (!m_imagesForm.isEmpty() && sameForm(face, m_pictureText) && m_pictureText == text() &&
        m_imagesLook == look()) {
        const QRect changed = putDigits(face);
        // The label would repaint all of itself later, through a request posted to the event
        // loop; only the changed digits are painted, and at once.
        const bool updating = !testAttribute(Qt::WA_UpdatesDisabled);
        if (updating)
            setAttribute(Qt::WA_UpdatesDisabled, true);
        setText(face);
        if (!updating)
            return;
        setAttribute(Qt::WA_UpdatesDisabled, false);
        if (changed.isEmpty() || putOnSurface(changed))
            return;
        const qreal ratio = m_imagesLook.ratio;
        repaint(QRectF(changed.x() / ratio, changed.y() / ratio, changed.width() / ratio,
                       changed.height() / ratio)
                    .toAlignedRect());
        return;
    }
    dropDigitImages();
    // A label of fixed size asks its parent for no new layout when its text changes.
    setText(face);
    if (!fontDigitsAlike() || m_fittedForm.isEmpty() || !sameForm(face, m_fittedForm))
        fitToText();
    // A form shown once may be gone at the next frame (a new minute's digit count); the
    // images are made when it comes again, which also keeps them out of the start.
    const bool seenBefore = !m_lastPlainForm.isEmpty() && sameForm(face, m_lastPlainForm);
    m_lastPlainForm = face;
    if (!seenBefore || (!m_refusedForm.isEmpty() && sameForm(face, m_refusedForm) && m_refusedLook == look()))
        return;
    if (!makeDigitImages(face)) {
        m_refusedForm = face;
        m_refusedLook = look();
    }
}

void FaceLabel::fitToText()
{
    // A label's size hint is never less than its minimum size: the old fixed size goes first.
    setMinimumSize(0, 0);
    setFixedSize(sizeHint());
    m_fittedForm = fontDigitsAlike() ? form(text()) : QString();
}

bool FaceLabel::paintsFromDigitImages() const
{
    return !m_imagesForm.isEmpty() && m_pictureText == text() && m_imagesLook == look();
}

void FaceLabel::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    switch (event->type()) {
    case QEvent::FontChange:
        m_digitsAlike.reset();
        m_fittedForm.clear();
        dropDigitImages();
        m_refusedForm.clear();
        break;
    case QEvent::PaletteChange:
    case QEvent::EnabledChange:
    case QEvent::StyleChange:
    case QEvent::LayoutDirectionChange:
    case QEvent::ContentsRectChange:
        dropDigitImages();
        m_refusedForm.clear();
        break;
    default:
        break;
    }
}

void FaceLabel::paintEvent(QPaintEvent *event)
{
    {
        QPainter painter(this);
        // The images take the surface's own pixel format, in which the label's glyphs are
        // blended exactly as they would be there.
        const QPaintDevice *surface = painter.paintEngine() ? painter.paintEngine()->paintDevice() : nullptr;
        if (surface && surface->devType() == QInternal::Image) {
            const QImage::Format format = static_cast<const QImage *>(surface)->format();
            if (format != m_surfaceFormat) {
                m_surfaceFormat = format;
                dropDigitImages();
            }
        }
        if (paintsFromDigitImages()) {
            const qreal ratio = m_imagesLook.ratio;
            for (const QRect &r : event->region()) {
                painter.drawImage(
                    r, m_picture,
                    QRectF(r.x() * ratio, r.y() * ratio, r.width() * ratio, r.height() * ratio));
            }
            return;
        }
    }
    QLabel::paintEvent(event);
}

FaceLabel::Look FaceLabel::look() const
{
    const QPalette &colours = palette();
    return Look{size(),
                devicePixelRatioF(),
                logicalDpiX(),
                logicalDpiY(),
                colours.brush(backgroundRole()).color().rgba(),
                colours.brush(foregroundRole()).color().rgba(),
                isEnabled()};
}

bool FaceLabel::canPaintFromImages() const
{
    // The picture stands for the label's whole rectangle, background included, and for
    // text laid out over the whole of it.
    const QPalette &colours = palette();
    return fontDigitsAlike() && autoFillBackground() && solidAndOpaque(colours.brush(backgroundRole())) &&
           colours.brush(foregroundRole()).style() == Qt::SolidPattern && frameWidth() == 0 &&
           margin() == 0 && indent() <= 0 && !wordWrap() && textFormat() == Qt::PlainText &&
           buddy() == nullptr && graphicsEffect() == nullptr &&
           QImage::toPixelFormat(m_surfaceFormat).bitsPerPixel() == 32 && !size().isEmpty();
}

QImage FaceLabel::paintedText(const QString &text) const
{
    const qreal ratio = devicePixelRatioF();
    QImage image(size() * ratio, m_surfaceFormat);
    image.setDevicePixelRatio(ratio);
    // The font takes its pixel size from the picture's resolution: the label's own.
    image.setDotsPerMeterX(qRound(logicalDpiX() / 0.0254));
    image.setDotsPerMeterY(qRound(logicalDpiY() / 0.0254));
    QPainter painter(&image);
    painter.fillRect(rect(), palette().brush(backgroundRole()));
    painter.setFont(font());
    const int flags =
        int(alignment()) | (text.isRightToLeft() ? Qt::TextForceRightToLeft : Qt::TextForceLeftToRight);
    style()->drawItemText(&painter, contentsRect(), flags, palette(), isEnabled(), text, foregroundRole());
    return image;
}

bool FaceLabel::makeDigitImages(const QString &face)
{
    dropDigitImages();
    if (!canPaintFromImages())
        return false;
    std::vector<qsizetype> indexes;
    for (qsizetype i = 0; i < face.size(); ++i) {
        if (isDigit(face[i]))
            indexes.push_back(i);
    }
    if (indexes.empty())
        return false;
    const auto withDigits = [&face, &indexes](QChar digit) {
        QString text = face;
        for (qsizetype i : indexes)
            text[i] = digit;
        return text;
    };
    const auto strip = [this](int count, QSize size) {
        QImage image(size.width() * count, size.height(), m_surfaceFormat);
        image.setDevicePixelRatio(1);
        return image;
    };

    // Each place's digits are painted among ones, the narrowest digits, so that any ink
    // reaching out of its place shows: the place stands where its digits differ.
    const QString ones = withDigits(u'1');
    const QImage onesPicture = paintedText(ones);
    std::vector<DigitImages> places;
    places.reserve(indexes.size());
    for (qsizetype index : indexes) {
        std::array<QImage, 10> pictures;
        QRect rect;
        for (int d = 0; d < 10; ++d) {
            if (d == 1) {
                pictures[d] = onesPicture;
                continue;
            }
            QString text = ones;
            text[index] = QChar(u'0' + d);
            pictures[d] = paintedText(text);
            rect |= differingRect(pictures[d], onesPicture);
        }
        // A place whose digits look alike (text as the background) tells nothing.
        if (rect.isEmpty())
            return false;
        DigitImages place{index, -1, rect, strip(10, rect.size())};
        for (int d = 0; d < 10; ++d)
            copyInto(place.strip, QPoint(d * rect.width(), 0), pictures[d], rect);
        places.push_back(std::move(place));
    }
    std::sort(places.begin(), places.end(),
              [](const DigitImages &a, const DigitImages &b) { return a.rect.left() < b.rect.left(); });

    // Neighbours whose ink meets in a few columns share those columns as a pair; a place
    // keeps the columns only its own digits reach. Ink reaching past a neighbour, or
    // covering all of it, cannot be drawn place by place.
    std::vector<DigitImages> images;
    const auto meets = [&places](size_t a, size_t b) {
        return b < places.size() && places[a].rect.right() >= places[b].rect.left();
    };
    for (size_t i = 0; i < places.size(); ++i) {
        const QRect rect = places[i].rect;
        if (meets(i, i + 2) || (i > 0 && places[i - 1].rect.right() >= rect.right()))
            return false;
        const int left = i > 0 && meets(i - 1, i) ? places[i - 1].rect.right() + 1 : rect.left();
        const int right = meets(i, i + 1) ? places[i + 1].rect.left() - 1 : rect.right();
        if (left > right)
            return false;
        const QRect own(QPoint(left, rect.top()), QPoint(right, rect.bottom()));
        DigitImages place{places[i].first, -1, own, strip(10, own.size())};
        for (int d = 0; d < 10; ++d) {
            copyInto(place.strip, QPoint(d * own.width(), 0), places[i].strip,
                     QRect(QPoint(d * rect.width() + left - rect.left(), 0), own.size()));
        }
        images.push_back(std::move(place));
        if (!meets(i, i + 1))
            continue;
        const DigitImages &next = places[i + 1];
        const QRect shared(QPoint(next.rect.left(), std::min(rect.top(), next.rect.top())),
                           QPoint(rect.right(), std::max(rect.bottom(), next.rect.bottom())));
        DigitImages pair{places[i].first, next.first, shared, strip(100, shared.size())};
        for (int d = 0; d < 100; ++d) {
            QString text = ones;
            text[pair.first] = QChar(u'0' + d / 10);
            text[pair.second] = QChar(u'0' + d % 10);
            copyInto(pair.strip, QPoint(d * shared.width(), 0), paintedText(text), shared);
        }
        images.push_back(std::move(pair));
    }
    places.clear();
    // Places at like positions share their images.
    for (size_t i = 0; i < images.size(); ++i) {
        for (size_t j = 0; j < i; ++j) {
            if (images[j].strip == images[i].strip) {
                images[i].strip = images[j].strip;
                break;
            }
        }
    }

    const auto composed = [&](const QString &text) {
        QImage picture = onesPicture.copy();
        for (const DigitImages &part : images)
            put(picture, part, text);
        return picture;
    };
    // The images must give what the label paints among other neighbours too: each place's
    // digits among eights, the widest digits, and the face itself.
    const QString eights = withDigits(u'8');
    if (!samePixels(composed(eights), paintedText(eights)))
        return false;
    for (qsizetype index : indexes) {
        for (int d = 0; d < 10; ++d) {
            QString text = eights;
            text[index] = QChar(u'0' + d);
            if (!samePixels(composed(text), paintedText(text)))
                return false;
        }
    }
    QImage picture = paintedText(face);
    if (!samePixels(composed(face), picture))
        return false;

    m_images = std::move(images);
    m_picture = std::move(picture);
    m_pictureText = face;
    m_imagesForm = form(face);
    m_imagesLook = look();
    return true;
}

void FaceLabel::dropDigitImages()
{
    if (m_imagesForm.isEmpty())
        return;
    m_images.clear();
    m_imagesForm.clear();
    m_picture = QImage();
    m_pictureText.clear();
}

void FaceLabel::put(QImage &picture, const DigitImages &images, const QString &face)
{
    int n = face[images.first].unicode() - u'0';
    if (images.second >= 0)
        n = n * 10 + face[images.second].unicode() - u'0';
    const int width = images.rect.width();
    copyInto(picture, images.rect.topLeft(), images.strip, QRect(n * width, 0, width, images.rect.height()));
}

bool FaceLabel::putOnSurface(const QRect &changed)
{
    // Only where the window's surface is a plain picture of the window in the label's
    // pixels, and the label is seen whole.
    QWidget *top = window();
    QWindow *handle = top->windowHandle();
    QBackingStore *store = top->backingStore();
    if (m_imagesLook.ratio != 1 || !handle || !handle->isExposed() || !store ||
        store->size() != top->size() || visibleRegion() != QRegion(rect()))
        return false;
    const QRect target = changed.translated(mapTo(top, QPoint(0, 0)));
    const QRegion region(target);
    store->beginPaint(region);
    QPaintDevice *device = store->paintDevice();
    const auto *surface =
        device && device->devType() == QInternal::Image ? static_cast<QImage *>(device) : nullptr;
    const bool fits = surface && surface->format() == m_surfaceFormat && surface->devicePixelRatio() == 1 &&
                      surface->rect().contains(target);
    if (fits)
        copyInto(*static_cast<QImage *>(device), target.topLeft(), m_picture, changed);
    store->endPaint();
    if (fits)
        store->flush(region, handle);
    return fits;
}

QRect FaceLabel::putDigits(const QString &face)
{
    QRect changed;
    for (const DigitImages &part : m_images) {
        if (face[part.first] != m_pictureText[part.first] ||
            (part.second >= 0 && face[part.second] != m_pictureText[part.second])) {
            put(m_picture, part, face);
            changed |= part.rect;
        }
    }
    m_pictureText = face;
    return changed;
}

} // namespace ravix
