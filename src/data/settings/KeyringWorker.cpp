#include "data/settings/KeyringWorker.h"

#include "platform/ThreadEnd.h"

#include <QCoreApplication>
#include <QMutex>
#include <chrono>
#include <future>
#include <memory>
#include <qt6keychain/keychain.h>

namespace {

std::unique_ptr<KeyringWorker>& TheWorker() {
    static std::unique_ptr<KeyringWorker> worker;
    return worker;
}

QMutex& WorkerMutex() {
    static QMutex mutex;
    return mutex;
}

void StopWorker() {
    const QMutexLocker lock(&WorkerMutex());
    TheWorker().reset();
}

KeyringWorker::Answer AnswerOf(const QKeychain::Job& job) {
    KeyringWorker::Answer answer;
    switch (job.error()) {
    case QKeychain::NoError:
        answer.outcome = KeyringWorker::Outcome::Done;
        if (const auto* read = qobject_cast<const QKeychain::ReadPasswordJob*>(&job))
            answer.text = read->textData();
        break;
    case QKeychain::EntryNotFound:
        answer.outcome = KeyringWorker::Outcome::NotFound;
        break;
    default:
        answer.outcome = KeyringWorker::Outcome::Unavailable;
        break;
    }
    return answer;
}

} // namespace

KeyringWorker& KeyringWorker::Instance() {
    const QMutexLocker lock(&WorkerMutex());
    std::unique_ptr<KeyringWorker>& worker = TheWorker();
    if (!worker) {
        worker = std::make_unique<KeyringWorker>();
        // The thread must end while Qt is still up.
        qAddPostRoutine(StopWorker);
    }
    return *worker;
}

KeyringWorker::KeyringWorker() {
    thread_.setObjectName(QStringLiteral("keyring"));
    auto context = std::make_unique<QObject>();
    context->moveToThread(&thread_);
    DeleteWhenThreadEnds(thread_, context.get());
    context_ = context.release(); // deleted on its thread as the thread ends
    thread_.start();
}

KeyringWorker::~KeyringWorker() {
    thread_.quit();
    thread_.wait();
}

KeyringWorker::Answer KeyringWorker::Read(const QString& service, const QString& key) {
    return Run(Kind::Read, service, key, QString());
}

KeyringWorker::Answer KeyringWorker::Write(const QString& service, const QString& key,
                                           const QString& secret) {
    return Run(Kind::Write, service, key, secret);
}

KeyringWorker::Answer KeyringWorker::Remove(const QString& service, const QString& key) {
    return Run(Kind::Remove, service, key, QString());
}

KeyringWorker::Answer KeyringWorker::Run(Kind kind, const QString& service, const QString& key,
                                         const QString& secret) {
    auto promise = std::make_shared<std::promise<Answer>>();
    std::future<Answer> answer = promise->get_future();
    QObject* context = context_;
    QMetaObject::invokeMethod(
        context,
        [kind, service, key, secret, promise, context] {
            // The jobs belong to the worker's context and delete themselves once finished.
            QKeychain::Job* job = nullptr;
            switch (kind) {
            case Kind::Read:
                job = std::make_unique<QKeychain::ReadPasswordJob>(service, context).release();
                break;
            case Kind::Write: {
                auto write = std::make_unique<QKeychain::WritePasswordJob>(service, context);
                write->setTextData(secret);
                job = write.release();
                break;
            }
            case Kind::Remove:
                job = std::make_unique<QKeychain::DeletePasswordJob>(service, context).release();
                break;
            }
            job->setKey(key);
            QObject::connect(job, &QKeychain::Job::finished, job,
                             [promise](QKeychain::Job* done) { promise->set_value(AnswerOf(*done)); });
            job->start();
        },
        Qt::QueuedConnection);
    if (answer.wait_for(std::chrono::milliseconds(TimeoutMs)) != std::future_status::ready)
        return {};
    return answer.get();
}
