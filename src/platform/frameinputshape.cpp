/*
 * Walks up from the followed window to its frame and sets the frame's input shape to match the
 * stored choice. Both follow() and a reparent notify lead to the same step, which reads the window
 * and the choice kept in the members, so follow() has to come first; until then events are
 * ignored.
 */
#include "frameinputshape.h"

#include <QByteArray>
#include <cstdlib>
#include <xcb/shape.h>
#include <xcb/xcb.h>

namespace ravix {

namespace {

// The window's ancestor just below the root: the window manager's frame, or the window
// itself where nobody framed it. 0 when the server cannot tell.
uint32_t topLevelOf(xcb_connection_t *c, uint32_t window)
{
    uint32_t current = window;
    // The bound ends the climb after 16 windows; a deeper tree yields 0, and the frame is left
    // alone.
    for (int depth = 0; depth < 16; ++depth) {
        xcb_query_tree_reply_t *tree = xcb_query_tree_reply(c, xcb_query_tree(c, current), nullptr);
        if (!tree)
            return 0;
        const uint32_t parent = tree->parent;
        const uint32_t root = tree->root;
        std::free(tree);
        if (parent == root || parent == XCB_WINDOW_NONE)
            return current;
        current = parent;
    }
    return 0;
}

} // namespace

void FrameInputShape::follow(uint32_t window, bool through)
{
    m_window = window;
    m_through = through;
    shapeFrame();
}

void FrameInputShape::shapeFrame()
{
    if (!m_window)
        return;
    const uint32_t frame = topLevelOf(m_connection, m_window);
    if (!frame || frame == m_window)
        return;
    // Zero rectangles set an empty region; the None mask below removes the shape, so the whole
    // frame takes input again.
    if (m_through)
        xcb_shape_rectangles(m_connection, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, XCB_CLIP_ORDERING_UNSORTED,
                             frame, 0, 0, 0, nullptr);
    else
        xcb_shape_mask(m_connection, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, frame, 0, 0, XCB_PIXMAP_NONE);
    xcb_flush(m_connection);
}

bool FrameInputShape::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (!m_window || eventType != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    // The mask drops the bit that marks events sent by a client.
    if ((event->response_type & 0x7f) == XCB_REPARENT_NOTIFY) {
        const auto *reparent = static_cast<const xcb_reparent_notify_event_t *>(message);
        if (reparent->window == m_window)
            shapeFrame();
    }
    // Qt sees every event as before.
    return false;
}

} // namespace ravix
