/*
 * Shows the video of an MpvMediaPlayer in a QOpenGLWidget through mpv's OpenGL render API and
 * feeds mouse input to mpv for its on-screen controller. initializeGL() creates the render context
 * on the widget's GL context, registers frameReady(), which only schedules a repaint, and switches
 * mpv's video output to libmpv. paintGL() then renders each frame into the widget's framebuffer.
 * freeRenderContext() undoes this both when Qt destroys the GL context and in the destructor, and
 * mouse events become mpv input commands in device pixels.
 */
#include "playback/mpv_video_widget.h"

#include "playback/mpv_media_player.h"

#include <mpv/client.h>
#include <mpv/render_gl.h>

#include <QByteArray>
#include <QMetaObject>
#include <QMouseEvent>
#include <QOpenGLContext>

#include <vector>

namespace tingxie {

namespace {

// Names of mpv's input keys; other buttons give null and are not forwarded.
const char* buttonName(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton:
        return "MBTN_LEFT";
    case Qt::RightButton:
        return "MBTN_RIGHT";
    case Qt::MiddleButton:
        return "MBTN_MID";
    default:
        return nullptr;
    }
}

}  // namespace

// The handle is taken once and can be null, in which case initializeGL() and command() do nothing.
MpvVideoWidget::MpvVideoWidget(MpvMediaPlayer& player, QWidget* parent)
    : QOpenGLWidget(parent)
    , mpv_(player.handle())
{
    setObjectName(QStringLiteral("mpvVideo"));
    setMouseTracking(true);
}

// Disconnecting first stops a later aboutToBeDestroyed from calling into this object during
// QOpenGLWidget's own teardown.
MpvVideoWidget::~MpvVideoWidget()
{
    if (context())
        disconnect(context(), nullptr, this, nullptr);
    freeRenderContext();
}

void MpvVideoWidget::freeRenderContext()
{
    if (!render_)
        return;
    // mpv lets go of the render context before it is freed.
    mpv_set_property_string(mpv_, "vo", "null");
    // The render context's GL objects belong to this widget's context, so it is made current for
    // the free. render_ is nulled so a second call returns early and initializeGL() can build
    // anew.
    makeCurrent();
    mpv_render_context_set_update_callback(render_, nullptr, nullptr);
    mpv_render_context_free(render_);
    render_ = nullptr;
    doneCurrent();
}

// mpv loads its GL functions through this while the render context is created; Qt has the widget's
// context current during initializeGL().
void* MpvVideoWidget::procAddress(void* /*context*/, const char* name)
{
    QOpenGLContext* current = QOpenGLContext::currentContext();
    return current ? reinterpret_cast<void*>(current->getProcAddress(name)) : nullptr;
}

// Called on one of mpv's threads.
void MpvVideoWidget::frameReady(void* context)
{
    auto* self = static_cast<MpvVideoWidget*>(context);
    // Only schedules a repaint on the widget's thread, since rendering happens in paintGL();
    // qOverload selects the update() without arguments.
    QMetaObject::invokeMethod(self, qOverload<>(&QWidget::update), Qt::QueuedConnection);
}

void MpvVideoWidget::initializeGL()
{
    // A render context that already exists is kept.
    if (!mpv_ || render_)
        return;
    mpv_opengl_init_params glInit{&MpvVideoWidget::procAddress, nullptr};
    char api[] = MPV_RENDER_API_TYPE_OPENGL;
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_API_TYPE, api},
        {MPV_RENDER_PARAM_OPENGL_INIT_PARAMS, &glInit},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    if (mpv_render_context_create(&render_, mpv_, params) < 0) {
        render_ = nullptr;
        return;
    }
    mpv_render_context_set_update_callback(render_, &MpvVideoWidget::frameReady, this);
    // Qt makes a new GL context when the widget moves to another window.
    connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, &MpvVideoWidget::freeRenderContext,
            Qt::DirectConnection);
    // Until now mpv had no video output that could show anything; this also
    // brings up the picture of a file that is already open.
    mpv_set_property_string(mpv_, "osc", "yes");
    mpv_set_property_string(mpv_, "vo", "libmpv");
}

void MpvVideoWidget::paintGL()
{
    if (!render_)
        return;
    // The framebuffer is sized in device pixels; the default framebuffer is drawn bottom-up, so
    // mpv is told to flip the picture.
    const qreal ratio = devicePixelRatioF();
    mpv_opengl_fbo fbo{static_cast<int>(defaultFramebufferObject()), qRound(width() * ratio),
                       qRound(height() * ratio), 0};
    int flipY = 1;
    int blockForTargetTime = 0;  // never hold up the GUI thread
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_OPENGL_FBO, &fbo},
        {MPV_RENDER_PARAM_FLIP_Y, &flipY},
        {MPV_RENDER_PARAM_BLOCK_FOR_TARGET_TIME, &blockForTargetTime},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    mpv_render_context_render(render_, params);
}

void MpvVideoWidget::mouseMoveEvent(QMouseEvent* event)
{
    moveMouse(event->position());
}

void MpvVideoWidget::mousePressEvent(QMouseEvent* event)
{
    moveMouse(event->position());
    if (const char* button = buttonName(event->button()))
        command({"keydown", button});
}

void MpvVideoWidget::mouseReleaseEvent(QMouseEvent* event)
{
    moveMouse(event->position());
    if (const char* button = buttonName(event->button()))
        command({"keyup", button});
}

void MpvVideoWidget::leaveEvent(QEvent* event)
{
    QOpenGLWidget::leaveEvent(event);
    // MOUSE_LEAVE tells mpv the pointer has left its area.
    command({"keypress", "MOUSE_LEAVE"});
}

// mpv places its controller in the pixels it renders to.
void MpvVideoWidget::moveMouse(const QPointF& position)
{
    const qreal ratio = devicePixelRatioF();
    const QByteArray x = QByteArray::number(qRound(position.x() * ratio));
    const QByteArray y = QByteArray::number(qRound(position.y() * ratio));
    command({"mouse", x.constData(), y.constData()});
}

// mpv_command expects a null-terminated argument list, so one is appended; the result is ignored.
void MpvVideoWidget::command(std::initializer_list<const char*> words)
{
    if (!mpv_)
        return;
    std::vector<const char*> args(words);
    args.push_back(nullptr);
    mpv_command(mpv_, args.data());
}

}  // namespace tingxie
