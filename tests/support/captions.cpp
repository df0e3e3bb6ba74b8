/*
 * Compares the room each shown caption under a window needs with the room its control has.
 * captionNeeds measures by widget type, and an invalid size from it means there is nothing to
 * compare. A control that also reaches past its parent gets a second entry.
 */
#include "captions.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace ravix::test {

namespace {

// The room a caption needs inside the control, or an empty size when it has no caption.
QSize captionNeeds(const QWidget *w)
{
    const int frame = 2 * w->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, w);
    if (const auto *push = qobject_cast<const QPushButton *>(w))
        return push->fontMetrics().size(Qt::TextShowMnemonic, push->text()) + QSize(frame, frame);
    // A push button is a QAbstractButton too, so this must come after the push button test above.
    if (const auto *button = qobject_cast<const QAbstractButton *>(w)) // radio buttons, check boxes
        return button->text().isEmpty() ? QSize() : button->sizeHint();
    if (const auto *label = qobject_cast<const QLabel *>(w)) {
        if (label->text().isEmpty())
            return {};
        // Wrapped text can only run out of height, so the width asked is 0, which still counts as
        // valid.
        if (label->wordWrap())
            return {0, label->heightForWidth(label->width())};
        return label->sizeHint();
    }
    if (const auto *group = qobject_cast<const QGroupBox *>(w)) {
        const QSize title = group->fontMetrics().size(Qt::TextShowMnemonic, group->title());
        return {title.width() + 2 * frame, title.height()};
    }
    // A default QSize is -1 by -1, so isValid() in the caller skips the widget.
    return {};
}

} // namespace

QStringList clippedCaptions(const QWidget *window)
{
    QStringList clipped;
    for (const QWidget *w : window->findChildren<QWidget *>()) {
        if (!w->isVisible() || w->isWindow())
            continue;
        const QSize needs = captionNeeds(w);
        if (needs.isValid() && (needs.width() > w->width() || needs.height() > w->height()))
            clipped << QStringLiteral("%1 (%2x%3 in %4x%5)")
                           .arg(w->objectName())
                           .arg(needs.width())
                           .arg(needs.height())
                           .arg(w->width())
                           .arg(w->height());
        const QWidget *parent = w->parentWidget();
        if (parent && !parent->rect().contains(w->geometry()))
            clipped << QStringLiteral("%1 (past its parent)").arg(w->objectName());
    }
    return clipped;
}

} // namespace ravix::test
