#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <atomic>
#include <mutex>

class QThread;

// One launcher per user data folder. The running launcher listens on a local socket named
// after its data folder; a later start hands its request over and leaves. The socket lies in
// the user's runtime folder (without one, in a private folder of the user's own in the
// temporary folder), so no other user can take its place. Plain POSIX sockets
// (platform/local_socket.h) rather than QLocalServer: that would load Qt Network and its
// library chain at every start, for the few bytes a second start sends.
class InstanceChannel : public QObject {
    Q_OBJECT

public:
    explicit InstanceChannel(QObject* parent = nullptr);
    ~InstanceChannel() override;

    // Hands a request to the launcher that holds the channel; true once it was taken.
    // Waits at most `answerMs` for the running launcher to confirm it.
    // The front request carries this start's XDG_ACTIVATION_TOKEN when it has one, so that a
    // Wayland compositor lets the running launcher take the focus.
    static bool bringToFront(int answerMs);
    static bool isActivationToken(const QByteArray& token);
    static bool showMessage(const QString& text, int answerMs);

    // Takes the channel for this launcher. False when another launcher runs: it has been
    // asked to come to the front, and this one should leave. A channel that cannot be made
    // at all does not keep the launcher from starting.
    bool claim();
    // Once claimed, later starts are answered at once, off the window's thread; their
    // requests reach the signals from this call on (those that came before, now). Call once
    // the signals are connected.
    void serve();
    // From now on a message is printed only: there is no window for its box.
    void windowGone();

    // The longest message text handed on (UTF-8 bytes); a longer one is cut, with a note.
    static constexpr qsizetype messageLimit = 64 * 1024;
    static QString shortened(const QString& text);

signals:
    // `activationToken`: empty, or one that passed isActivationToken.
    void frontRequested(const QByteArray& activationToken);
    void messageRequested(const QString& text);

private:
    class Listener;

    bool listen();
    static QString messageText(const QByteArray& request);
    bool answer(const QByteArray& request);
    void deliver(const QByteArray& request);

    Listener* listener_ = nullptr;
    QThread* thread_ = nullptr;
    std::atomic<bool> windowGone_ = false;
    std::mutex mutex_;
    bool serving_ = false;
    QList<QByteArray> waiting_;
};
