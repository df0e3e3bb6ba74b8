// A label that is a link: navy, underlined, with the pointing hand. A click opens its
// text: a web address ("http://" or "https://") with the desktop's opener, falling back
// to the default web browser's command; any other text is taken for a mail address and
// handed to the default mail program's command. Commands start without a shell.
#pragma once

#include "launcher.h"
#include "linkcommand.h"

#include <QLabel>

namespace ravix {

class LinkOpener;
class ProcessStarter;

// Opens `text` as the label does. Nothing is reported: a link that cannot be opened
// ends silently.
void OpenLink(const QString &text, LinkOpener &links, ProcessStarter &processes, const XdgDirs &dirs,
              const ProgramTest &isProgram = isRunnableProgram);

class THTLabel : public QLabel
{
    Q_OBJECT
public:
    // The opener and the process start must outlive the label.
    THTLabel(LinkOpener &links, ProcessStarter &processes, QWidget *parent = nullptr);

Q_SIGNALS:
    // The ordinary click, raised before the link is opened.
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    LinkOpener &m_links;
    ProcessStarter &m_processes;
    bool m_pressed = false;
};

} // namespace ravix
