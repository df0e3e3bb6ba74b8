#include "facesurface.h"

#include <QExposeEvent>
#include <QPainter>
#include <QResizeEvent>
#include <cstring>

namespace ravix {

FaceSurface::FaceSurface(PaintFace paintFace, QWindow *host)
    : QWindow(host), m_paintFace(std::move(paintFace)), m_store(this)
{
    setSurfaceType(QSurface::RasterSurface);
    // The face label below takes the pointer: its presses, drags, double-clicks and hint.
    setFlags(Qt::FramelessWindowHint | Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus);
    // Another screen may have other pixels: the picture is made anew there.
    connect(this, &QWindow::screenChanged, this, [this] { m_holdsFace = false; });
}

void FaceSurface::exposeEvent(QExposeEvent *)
{
    if (!isExposed())
        return;
    if (!holdsFace()) {
        showRect(QRect(QPoint(), size()));
        return;
    }
    // What the backing store holds is the face as it is.
    const QRegion all(QRect(QPoint(), size()));
    m_store.flush(all);
    Q_EMIT shown(all);
}

void FaceSurface::resizeEvent(QResizeEvent *)
{
    m_holdsFace = false;
    if (isExposed())
        showRect(QRect(QPoint(), size()));
}

bool FaceSurface::begin(const QRegion &region)
{
    const QSize now = size();
    if (!isExposed() || now.isEmpty())
        return false;
    if (m_store.size() != now)
        m_store.resize(now);
    m_store.beginPaint(region);
    m_pixelsChanged = takePixels();
    return true;
}

void FaceSurface::finish(const QRegion &region)
{
    m_store.endPaint();
    m_store.flush(region);
    Q_EMIT shown(region);
}

bool FaceSurface::holdsFace() const
{
    return m_holdsFace && isExposed() && m_store.size() == size();
}

bool FaceSurface::takePixels()
{
    Pixels now;
    if (const auto *image = dynamic_cast<const QImage *>(m_store.paintDevice()))
        now = Pixels{image->format(), image->devicePixelRatio(), image->size()};
    if (now == m_pixels)
        return false;
    m_pixels = now;
    Q_EMIT pixelsChanged();
    return true;
}

void FaceSurface::showRect(const QRect &rect)
{
    const QRect all(QPoint(), size());
    // A picture that was not kept up is made anew whole.
    const QRect painted = holdsFace() ? rect & all : all;
    if (painted.isEmpty())
        return;
    if (!begin(painted)) {
        m_holdsFace = false;
        return;
    }
    {
        QPainter painter(m_store.paintDevice());
        // The glyphs reaching into a part are drawn whole: what lies outside the part holds
        // them already.
        if (painted != all)
            painter.setClipRect(painted);
        m_paintFace(painter, painted);
    }
    if (painted == all)
        m_holdsFace = true;
    finish(painted);
}

void FaceSurface::showPieces(std::span<const Piece> pieces)
{
    const QRect all(QPoint(), size());
    if (!m_holdsFace || !isExposed() || m_store.size() != all.size()) {
        showRect(all);
        return;
    }
    QRect changed; // in device pixels
    for (const Piece &piece : pieces)
        changed |= QRect(piece.at, piece.source.size());
    if (changed.isEmpty())
        return;
    const qreal ratio = m_pixels.ratio;
    // At a fractional ratio the face's last device pixel reaches past its last pixel.
    const QRect shownRect =
        QRectF(QPointF(changed.topLeft()) / ratio, QSizeF(changed.size()) / ratio).toAlignedRect() & all;
    const QRegion shown(shownRect);
    // Pixels with an alpha channel are cleared where the backing store is to be painted:
    // what the pieces do not cover is kept aside and put back.
    const auto *before = dynamic_cast<const QImage *>(m_store.paintDevice());
    QRect keptRect;
    if (before && before->hasAlphaChannel()) {
        keptRect =
            QRectF(QPointF(shownRect.topLeft()) * ratio, QSizeF(shownRect.size()) * ratio).toAlignedRect() &
            before->rect();
        // Into a buffer kept from frame to frame, row by row: no picture is made for it.
        if (m_kept.format() != before->format() || m_kept.width() < keptRect.width() ||
            m_kept.height() < keptRect.height())
            m_kept = QImage(before->size(), before->format());
        const qsizetype bytes = before->depth() / 8;
        const auto length = size_t(keptRect.width() * bytes);
        for (int y = 0; y < keptRect.height(); ++y)
            std::memcpy(m_kept.scanLine(y), before->constScanLine(keptRect.y() + y) + keptRect.x() * bytes,
                        length);
    }
    if (!begin(shown)) {
        m_holdsFace = false;
        return;
    }
    if (m_pixelsChanged) {
        // The pieces were made for other pixels.
        m_store.endPaint();
        m_holdsFace = false;
        showRect(all);
        return;
    }
    // The pieces are the face's own pixels: they are copied, row by row, with nothing to
    // blend or transform. (The pixels are an image's, or the pieces would not be there.)
    auto *face = static_cast<QImage *>(m_store.paintDevice());
    const qsizetype bytes = face->depth() / 8;
    const qsizetype faceLine = face->bytesPerLine();
    uchar *facePixels = face->bits();
    if (!keptRect.isEmpty() && m_kept.format() == face->format()) {
        const auto length = size_t(keptRect.width() * bytes);
        uchar *to = facePixels + keptRect.y() * faceLine + keptRect.x() * bytes;
        for (int y = 0; y < keptRect.height(); ++y, to += faceLine)
            std::memcpy(to, m_kept.constScanLine(y), length);
    }
    for (const Piece &piece : pieces) {
        const auto length = size_t(piece.source.width() * bytes);
        const qsizetype pieceLine = piece.image->bytesPerLine();
        uchar *to = facePixels + piece.at.y() * faceLine + piece.at.x() * bytes;
        const uchar *from =
            piece.image->constBits() + piece.source.y() * pieceLine + piece.source.x() * bytes;
        for (int y = 0; y < piece.source.height(); ++y, to += faceLine, from += pieceLine)
            std::memcpy(to, from, length);
    }
    finish(shown);
}

} // namespace ravix
