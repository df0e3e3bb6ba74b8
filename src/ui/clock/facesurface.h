// The face on the screen: a window of its own inside the clock window, lying over the
// face label, with a backing store of its own. A new digit then costs the paint (or the
// copy) of its rectangle and the flush of that rectangle alone, and nothing of the
// widgets' repaint: no update request, no walk of the widget tree, no painter set up for
// a widget. The pointer passes through it to the face label below, which keeps the
// face's mouse events, its hint, its size and what a screen reader reads.
//
// What the face looks like is the face label's to say: the surface asks it to paint a
// rectangle whenever its picture must be made anew (the first show, a new size, an
// exposure after the picture was not kept up), and otherwise only shows what it is given.
#pragma once

#include <QBackingStore>
#include <QImage>
#include <QRegion>
#include <QWindow>
#include <functional>
#include <span>

namespace ravix {

class FaceSurface final : public QWindow
{
    Q_OBJECT
public:
    // Paints a rectangle of the face (in the face's own coordinates) with the painter.
    using PaintFace = std::function<void(QPainter &, const QRect &)>;

    FaceSurface(PaintFace paintFace, QWindow *host);

    // Paints the rectangle of the face anew and shows it (the whole face where the surface
    // does not hold it as it was).
    void showRect(const QRect &rect);

    // A piece of a picture to put in the face as it is, pixel for pixel: the source
    // rectangle of the image, in the image's pixels, at a place in the face's device pixels.
    struct Piece
    {
        QPoint at;
        const QImage *image = nullptr;
        QRect source;
    };
    // Puts the pieces in and shows them. The pieces are of pictures made for the surface's
    // pixels as they are now (pixels()); where the face is to be made anew, or the pixels
    // turn out to have changed, the whole face is painted instead.
    void showPieces(std::span<const Piece> pieces);

    // The pixels of the face on the screen: their format and how many stand for a pixel of
    // the face, known once the surface has painted. Pictures made to be put in as they are
    // must be of these.
    struct Pixels
    {
        QImage::Format format = QImage::Format_Invalid;
        qreal ratio = 0;
        QSize size; // of the whole face, in device pixels
        bool operator==(const Pixels &) const = default;
    };
    Pixels pixels() const { return m_pixels; }
    // Whether the surface is on the screen and holds the face as it is, so that a change
    // can be put in by pieces.
    bool holdsFace() const;

Q_SIGNALS:
    // The face's pixels have changed (another ratio, format or size): pictures made for the
    // old ones no longer fit.
    void pixelsChanged();
    // What reached the screen, in the face's coordinates, after each flush.
    void shown(const QRegion &region);

protected:
    void exposeEvent(QExposeEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // Opens the backing store for painting the region; false where there is nothing to paint on.
    bool begin(const QRegion &region);
    void finish(const QRegion &region);
    // Takes the pixels of the backing store; whether they changed.
    bool takePixels();

    PaintFace m_paintFace;
    QBackingStore m_store;
    Pixels m_pixels;
    // Whether the backing store holds the face as the face label last said it is: a change
    // while the surface was not on the screen makes the whole picture anew at the next show.
    bool m_holdsFace = false;
    bool m_pixelsChanged = false; // at the last begin()
    QImage m_kept;                // what a change by pieces leaves as it was, with an alpha channel
};

} // namespace ravix
