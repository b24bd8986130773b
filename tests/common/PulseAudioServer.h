#pragma once

#include "EventWait.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

// A private PulseAudio server for one test: its own runtime and home folders,
// a null sink "vornik_test" whose monitor is also offered as the ordinary
// source "vornik_in" (sound programs hide monitors), both the defaults.
// PULSE_SERVER points this process's clients at it.
class PulseAudioServer {
public:
    static bool Available()
    {
        return !QStandardPaths::findExecutable(QStringLiteral("pulseaudio")).isEmpty() &&
               !QStandardPaths::findExecutable(QStringLiteral("pactl")).isEmpty();
    }

    ~PulseAudioServer()
    {
        if (process_.state() != QProcess::NotRunning) {
            Pactl({QStringLiteral("exit")});
            if (!process_.waitForFinished(5000)) {
                process_.kill();
                process_.waitForFinished(5000);
            }
        }
        qunsetenv("PULSE_SERVER");
    }

    QString Socket() const { return dir_.filePath(QStringLiteral("runtime/pulse/native")); }
    QString Server() const { return QStringLiteral("unix:") + Socket(); }

    // True once the server answers and the sink and source exist.
    bool Start()
    {
        QDir(dir_.path()).mkpath(QStringLiteral("runtime"));
        QDir(dir_.path()).mkpath(QStringLiteral("home"));
        QFile::setPermissions(dir_.filePath(QStringLiteral("runtime")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        process_.setProcessEnvironment(Environment());
        process_.setProgram(QStringLiteral("pulseaudio"));
        process_.setArguments({"-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no",
                               "--disallow-exit=no", "-L", "module-native-protocol-unix", "-L",
                               "module-null-sink sink_name=vornik_test", "-L",
                               "module-remap-source master=vornik_test.monitor source_name=vornik_in "
                               "source_properties=device.description=VornikIn"});
        process_.setStandardOutputFile(QProcess::nullDevice());
        process_.setStandardErrorFile(QProcess::nullDevice());
        process_.start();
        if (!process_.waitForStarted(kEventWaitMs))
            return false;
        const QDeadlineTimer deadline(20000);
        while (!deadline.hasExpired()) {
            if (QFile::exists(Socket()) && Pactl({QStringLiteral("set-default-source"), QStringLiteral("vornik_in")}) &&
                Pactl({QStringLiteral("set-default-sink"), QStringLiteral("vornik_test")})) {
                qputenv("PULSE_SERVER", Server().toLocal8Bit());
                return true;
            }
            QThread::msleep(100);
        }
        return false;
    }

    // The server dies at once, as when it crashes; Start brings it back on the same socket.
    void Kill()
    {
        process_.kill();
        process_.waitForFinished(kEventWaitMs);
    }

    // Runs pactl (or another client of pulseaudio-utils) against this server.
    bool Pactl(const QStringList& arguments, QString* output = nullptr, const QString& program = QStringLiteral("pactl"))
    {
        QProcess p;
        p.setProcessEnvironment(Environment());
        p.start(program, QStringList{QStringLiteral("--server=") + Server()} + arguments);
        if (!p.waitForFinished(30000))
            return false;
        if (output)
            *output = QString::fromLocal8Bit(p.readAllStandardOutput());
        return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }

private:
    QProcessEnvironment Environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir_.filePath(QStringLiteral("runtime")));
        env.insert(QStringLiteral("HOME"), dir_.filePath(QStringLiteral("home")));
        env.remove(QStringLiteral("PULSE_SERVER"));
        return env;
    }

    QTemporaryDir dir_;
    QProcess process_;
};
