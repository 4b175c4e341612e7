#include "app_shell/single_instance/instance_channel.h"

#include "main_window/messages/printed_line.h"
#include "platform/local_socket.h"
#include "platform/system_info.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <utility>

namespace {

constexpr int connectMs = 1000;
// A caller that has not said all within this is let go, so idle callers cannot use up the
// launcher's descriptors.
constexpr int silentMs = 3000;
// With no descriptor left, the next try comes after this, instead of at once and forever.
constexpr int exhaustedMs = 500;
const QByteArray frontRequest = "front\n";
// Followed by the activation token the later start was given.
const QByteArray frontWithTokenRequest = "front ";
constexpr qsizetype tokenLimit = 256;
const QByteArray messageRequest = "message ";
const QByteArray taken = "ok\n";

// The folder for the channel without a runtime folder: made private in the temporary folder
// under the user's number, and used only when it is ours and private.
QByteArray temporaryFolder(QString& problem) {
    const QByteArray folder = QFile::encodeName(QDir::tempPath() + "/derlastor-" +
                                                QString::number(platform::userNumber()));
    if (platform::madePrivateFolder(folder))
        return folder;
    problem = QStringLiteral("An der Stelle des Ordners „%1“ für die Verbindung zu einem schon "
                             "laufenden Der Lastor steht etwas, das nicht Ihnen allein gehört. "
                             "Der Lastor nimmt es nicht in Gebrauch.")
                  .arg(QFile::decodeName(folder));
    return {};
}

// Empty when there is no safe place, or the name would not fit a socket's address (little
// more than 100 bytes): then there is no channel, and `problem` may say why.
QByteArray channelPath(QString* problem = nullptr) {
    const QString dataFolder = platform::applicationDataFolder();
    const QByteArray key =
        "derlastor-" +
        QCryptographicHash::hash(dataFolder.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
    QByteArray folder = QFile::encodeName(qEnvironmentVariable("XDG_RUNTIME_DIR"));
    QString told;
    if (!platform::privateFolder(folder))
        folder = temporaryFolder(told);
    if (folder.isEmpty() && platform::privateFolder(QFile::encodeName(dataFolder)))
        folder = QFile::encodeName(dataFolder);
    if (problem)
        *problem = told;
    const QByteArray path = folder + '/' + key;
    return !folder.isEmpty() && platform::fitsSocketAddress(path) ? path : QByteArray();
}

bool handOver(const QByteArray& request, int answerMs) {
    const QByteArray path = channelPath();
    if (path.isEmpty() || !platform::ownSocketAt(path))
        return false;
    int failure = 0;
    const platform::Descriptor socket = platform::connectTo(path, connectMs, failure);
    if (!socket || !platform::sendAll(socket.get(), request, QDeadlineTimer(connectMs)))
        return false;
    const QDeadlineTimer deadline(answerMs);
    QByteArray answer;
    while (!answer.contains('\n') && answer.size() < taken.size()) {
        char buffer[16];
        const qsizetype n = platform::receiveSome(socket.get(), buffer, sizeof buffer);
        if (n > 0)
            answer.append(buffer, n);
        else if (n == 0 || !platform::waitFor(socket.get(), platform::Awaited::Readable, deadline))
            return false;
    }
    return answer.startsWith(taken);
}

// The base64 form of a message at its limit, with its word and line end.
constexpr qsizetype requestLimit =
    qsizetype(sizeof "message ") + (InstanceChannel::messageLimit + 2) / 3 * 4 + 1;

// One request from a later start, read as it comes in: a slow or silent one holds up no other.
class Connection : public QObject {
public:
    Connection(platform::Descriptor socket, std::function<bool(const QByteArray&)> answer,
               QObject* parent)
        : QObject(parent), socket_(std::move(socket)), answer_(std::move(answer)),
          notifier_(socket_.get(), QSocketNotifier::Read) {
        connect(&notifier_, &QSocketNotifier::activated, this, [this] { read(); });
        QTimer::singleShot(silentMs, this, [this] { end(); });
    }

private:
    void read() {
        for (;;) {
            char buffer[16384];
            const qsizetype n = platform::receiveSome(socket_.get(), buffer, sizeof buffer);
            if (n < 0)
                return;
            if (n == 0)
                return end();
            received_.append(buffer, n);
            const qsizetype newline = received_.indexOf('\n', received_.size() - n);
            if (newline < 0 && received_.size() < requestLimit)
                continue;
            // Longer than any message of ours: what came is taken as one cut short.
            const QByteArray request =
                newline >= 0 ? received_.left(newline + 1) : received_.left(requestLimit) + '\n';
            // Not waited for: the caller has room for so short an answer.
            if (answer_(request))
                platform::sendAll(socket_.get(), taken, QDeadlineTimer(0));
            return end();
        }
    }

    // Deleted later: this may run inside the notifier's own signal.
    void end() {
        notifier_.setEnabled(false);
        deleteLater();
    }

    platform::Descriptor socket_;
    std::function<bool(const QByteArray&)> answer_;
    QByteArray received_;
    QSocketNotifier notifier_;
};

} // namespace

// The listening socket lives on a thread of its own, so a window busy for a while still
// answers.
class InstanceChannel::Listener : public QObject {
public:
    Listener(platform::ListeningSocket socket, std::function<bool(const QByteArray&)> answer)
        : socket_(std::move(socket)), answer_(std::move(answer)) {}

    // On the listener's thread.
    void serve() {
        notifier_ = new QSocketNotifier(socket_.get(), QSocketNotifier::Read, this);
        connect(notifier_, &QSocketNotifier::activated, this, &Listener::accept);
        accept();
    }

private:
    void accept() {
        // Until none is waiting. Out of descriptors, the waiting caller stays readable: the
        // next try comes a little later, once silent callers have been let go.
        for (;;) {
            bool exhausted = false;
            platform::Descriptor socket = socket_.accept(exhausted);
            if (!socket) {
                if (exhausted) {
                    notifier_->setEnabled(false);
                    QTimer::singleShot(exhaustedMs, this, [this] {
                        notifier_->setEnabled(true);
                        accept();
                    });
                }
                return;
            }
            new Connection(std::move(socket), answer_, this);
        }
    }

    platform::ListeningSocket socket_;
    std::function<bool(const QByteArray&)> answer_;
    QSocketNotifier* notifier_ = nullptr;
};

InstanceChannel::InstanceChannel(QObject* parent) : QObject(parent) {}

InstanceChannel::~InstanceChannel() {
    if (thread_) {
        thread_->quit();
        thread_->wait();
    } else {
        delete listener_;
    }
}

QString InstanceChannel::shortened(const QString& text) {
    QByteArray bytes = text.toUtf8();
    if (bytes.size() <= messageLimit)
        return text;
    bytes.truncate(messageLimit);
    // Not in the middle of a character.
    while (!bytes.isEmpty() && (uchar(bytes.back()) & 0xc0) == 0x80)
        bytes.chop(1);
    if (!bytes.isEmpty() && uchar(bytes.back()) >= 0xc0)
        bytes.chop(1);
    return QString::fromUtf8(bytes) +
           QStringLiteral("\n\n[Die Meldung ist länger und wurde hier gekürzt.]");
}

bool InstanceChannel::bringToFront(int answerMs) {
    const QByteArray token = qgetenv("XDG_ACTIVATION_TOKEN");
    if (isActivationToken(token))
        return handOver(frontWithTokenRequest + token + '\n', answerMs);
    return handOver(frontRequest, answerMs);
}

bool InstanceChannel::isActivationToken(const QByteArray& token) {
    // Printable, without blanks: it ends up in the environment and goes to the compositor.
    return !token.isEmpty() && token.size() <= tokenLimit &&
           std::all_of(token.begin(), token.end(), [](char c) { return c > ' ' && c < 0x7f; });
}

bool InstanceChannel::showMessage(const QString& text, int answerMs) {
    return handOver(messageRequest + shortened(text).toUtf8().toBase64() + '\n', answerMs);
}

bool InstanceChannel::claim() {
    constexpr int answerMs = 5000;
    QString problem;
    channelPath(&problem);
    if (!problem.isEmpty())
        main_window::printLine(problem);
    if (bringToFront(answerMs))
        return false;
    if (!listen())
        return !bringToFront(answerMs);
    // Answered from now on, however long the window takes to come up or is busy later.
    thread_ = new QThread(this);
    listener_->moveToThread(thread_);
    connect(thread_, &QThread::finished, listener_, &QObject::deleteLater);
    thread_->start();
    QMetaObject::invokeMethod(listener_, &Listener::serve, Qt::QueuedConnection);
    return true;
}

void InstanceChannel::serve() {
    QList<QByteArray> waiting;
    {
        const std::lock_guard lock(mutex_);
        serving_ = true;
        waiting.swap(waiting_);
    }
    for (const QByteArray& request : waiting)
        deliver(request);
}

void InstanceChannel::windowGone() {
    windowGone_ = true;
}

bool InstanceChannel::listen() {
    const QByteArray path = channelPath();
    if (path.isEmpty())
        return false;
    platform::ListeningSocket socket(path);
    if (!socket)
        return false;
    listener_ = new Listener(std::move(socket),
                             [this](const QByteArray& request) { return answer(request); });
    return true;
}

// The text of a message request, shortened; empty when it is no base64 of a text.
QString InstanceChannel::messageText(const QByteArray& request) {
    const auto decoded = QByteArray::fromBase64Encoding(
        request.mid(messageRequest.size()).chopped(1), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return {};
    return shortened(QString::fromUtf8(*decoded));
}

// On the listener's thread: the signals reach the window through its event loop. Until the
// window is ready for them, requests wait here.
bool InstanceChannel::answer(const QByteArray& request) {
    const bool front = request == frontRequest ||
                       (request.startsWith(frontWithTokenRequest) &&
                        isActivationToken(request.mid(frontWithTokenRequest.size()).chopped(1)));
    if (!front && !request.startsWith(messageRequest))
        return false;
    // The control script only ever sends a text; anything else would make an empty box.
    if (!front && messageText(request).isEmpty()) {
        main_window::printLine(QStringLiteral("Eine Meldung an das Fenster war nicht lesbar und "
                                              "wurde verworfen."));
        return false;
    }
    {
        const std::lock_guard lock(mutex_);
        if (!serving_) {
            waiting_.append(request);
            return true;
        }
    }
    deliver(request);
    return true;
}

void InstanceChannel::deliver(const QByteArray& request) {
    if (request == frontRequest) {
        emit frontRequested({});
        return;
    }
    if (request.startsWith(frontWithTokenRequest)) {
        emit frontRequested(request.mid(frontWithTokenRequest.size()).chopped(1));
        return;
    }
    const QString text = messageText(request);
    // No box outlives the window.
    if (windowGone_)
        main_window::printLine(text);
    else
        emit messageRequested(text);
}
