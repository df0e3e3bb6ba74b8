/*
 * Makes a label act as a link and opens its text. A left press and release on the label count as a
 * click, which emits clicked() and then calls OpenLink. That function builds a command line from a
 * default handler's template unless the desktop's opener has already taken the web address.
 */
#include "htlabel.h"

#include "launcher.h"
#include "linkopener.h"
#include "processstarter.h"

#include <QMouseEvent>
#include <QUrl>

namespace ravix {

void OpenLink(const QString &text, LinkOpener &links, ProcessStarter &processes, const XdgDirs &dirs,
              const ProgramTest &isProgram)
{
    std::optional<QString> commandTemplate;
    if (isWebAddress(text)) {
        if (links.openUrl(QUrl(text)))
            return;
        commandTemplate = defaultHandlerTemplate(QStringLiteral("text/html"), dirs);
    } else {
        commandTemplate = defaultHandlerTemplate(QStringLiteral("x-scheme-handler/mailto"), dirs);
    }
    // Without a template there is nothing to start, and the result of a start is dropped on
    // purpose.
    if (commandTemplate)
        (void)LaunchCommandLine(processes, linkCommandLine(*commandTemplate, text), isProgram);
}

THTLabel::THTLabel(LinkOpener &links, ProcessStarter &processes, QWidget *parent)
    : QLabel(parent), m_links(links), m_processes(processes)
{
    setTextFormat(Qt::PlainText);
    setCursor(Qt::PointingHandCursor);
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, QColor(0, 0, 128));
    setPalette(palette);
    QFont font = this->font();
    font.setBold(false);
    font.setItalic(false);
    font.setStrikeOut(false);
    font.setUnderline(true);
    setFont(font);
}

void THTLabel::mousePressEvent(QMouseEvent *event)
{
    // Another button's press clears the flag: left down, right down, left up is no click.
    m_pressed = event->button() == Qt::LeftButton;
    QLabel::mousePressEvent(event);
}

void THTLabel::mouseReleaseEvent(QMouseEvent *event)
{
    // The release arrives here even when the pointer has left the label, so dragging off before
    // letting go cancels the click.
    const bool click =
        m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    QLabel::mouseReleaseEvent(event);
    if (!click)
        return;
    Q_EMIT clicked();
    OpenLink(text(), m_links, m_processes, XdgDirs::fromEnvironment());
}

} // namespace ravix
