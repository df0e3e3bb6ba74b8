// Pictures of the face's digits, made once for a text form and then put in instead of
// painting the digits anew: at sixty frames a second, blending a digit's glyphs costs more
// than everything else a frame does.
//
// They are right by how they are made, not by comparing them with paints. The face's
// columns are told apart by which digit places can touch them: a place's glyphs, with their
// antialiasing, stay inside its reach whatever its digit. A column that one place reaches
// holds the same pixels in every face whose digit at that place is the same; a column that
// two neighbouring places reach holds the same pixels for the same pair of digits (in bold
// fonts the glyphs of neighbouring digits overlap). So each band of alike columns is cut
// from whole faces painted by the face's own paint, on the surface's own pixels, with each
// of its digits (or pairs of digits): 10 faces, or 100 where a band has two places. A
// column that three places reach would need a thousand; such a form has no pictures.
#pragma once

#include "facesurface.h"

#include <QImage>
#include <QRectF>
#include <QString>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace ravix {

class DigitImages
{
public:
    // Paints the whole face with the digit given for each place (0 to 9, in the order of the
    // places' reaches).
    using PaintDigits = std::function<void(QPainter &, std::span<const int> digits)>;

    // The pictures for a form whose digit places stand at the text's indexes and reach as far
    // as given (in the face's coordinates), for the surface's pixels; none where a column
    // is reached by more than two places, or the pixels are not of whole bytes.
    static std::optional<DigitImages> make(std::span<const qsizetype> indexes,
                                           std::span<const QRectF> reaches, const FaceSurface::Pixels &pixels,
                                           const PaintDigits &paintDigits);

    // The pixels the pictures were made for.
    const FaceSurface::Pixels &pixels() const { return m_pixels; }
    // Appends the pieces that turn the face showing one text of the form into the face
    // showing another.
    void piecesFor(const QString &from, const QString &to, std::vector<FaceSurface::Piece> &pieces) const;

private:
    // Columns that the same places reach, in device pixels, with a picture of them for each
    // digit (one place) or each pair of digits (two places: first * 10 + second), side by
    // side; only the rows that the places' glyphs can reach (the others are the same in every
    // face of the form).
    struct Band
    {
        int left = 0;
        int width = 0;
        int first = 0;
        int second = -1;
        int top = 0;
        int height = 0;
        QImage pictures;
    };
    int pictureOf(const Band &band, std::span<const int> digits) const;

    FaceSurface::Pixels m_pixels;
    std::vector<qsizetype> m_indexes; // of each place in the text
    std::vector<Band> m_bands;
};

} // namespace ravix
