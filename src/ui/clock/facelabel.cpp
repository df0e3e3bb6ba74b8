#include "facelabel.h"

#include <QEvent>
#include <QFontMetricsF>
#include <algorithm>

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

} // namespace

FaceLabel::FaceLabel(QWidget *parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignCenter);
    m_digitsAlike = digitsAlike(font());
}

QString FaceLabel::form(const QString &text)
{
    QString f = text;
    for (QChar &c : f) {
        if (c >= u'0' && c <= u'9')
            c = u'0';
    }
    return f;
}

void FaceLabel::showFace(const QString &face)
{
    // A label of fixed size asks its parent for no new layout when its text changes.
    setText(face);
    if (m_digitsAlike && !m_fittedForm.isEmpty() && form(face) == m_fittedForm)
        return;
    fitToText();
}

void FaceLabel::fitToText()
{
    // A label's size hint is never less than its minimum size: the old fixed size goes first.
    setMinimumSize(0, 0);
    setFixedSize(sizeHint());
    m_fittedForm = m_digitsAlike ? form(text()) : QString();
}

void FaceLabel::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        m_digitsAlike = digitsAlike(font());
        m_fittedForm.clear();
    }
}

} // namespace ravix
