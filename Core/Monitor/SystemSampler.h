#pragma once

#include "Monitor/ProcessLoad.h"
#include "Monitor/SystemSnapshot.h"
#include "System/SerialQueue.h"

#include <QList>
#include <QObject>

#include <array>
#include <functional>
#include <optional>

class QTimer;

// Looks at the Mac once a second and keeps the latest values and short
// histories of recent ones. Every other tick ("heavy") also reads the GPU and
// the SMC sensors; every other tick a ping goes out. The readings are taken on
// the serial queue "zorvek.sampler" (pings on "zorvek.ping") and applied on the
// main thread, which alone touches the sampler's fields. Changes are announced
// every tick while a main window is visible, else on heavy ticks only.
class SystemSampler : public QObject
{
    Q_OBJECT
    Q_PROPERTY(SystemSnapshot snapshot READ snapshot NOTIFY changed)
    Q_PROPERTY(QList<double> cpuHistory READ cpuHistory NOTIFY changed)
    Q_PROPERTY(QList<double> gpuHistory READ gpuHistory NOTIFY changed)
    Q_PROPERTY(QList<double> memoryHistory READ memoryHistory NOTIFY changed)
    Q_PROPERTY(QList<double> pingHistory READ pingHistory NOTIFY changed)
    Q_PROPERTY(QList<double> tempHistory READ tempHistory NOTIFY changed)

public:
    // Busy and total CPU ticks.
    struct Ticks
    {
        quint64 busy = 0;
        quint64 total = 0;
        friend bool operator==(const Ticks &, const Ticks &) = default;
    };

    // What the sampler reads the Mac with; system() reads this Mac. Called on
    // the sampler's queues, except thermal, uptime, physicalMemory and
    // windowVisible, which are called on the main thread.
    struct Readers
    {
        std::function<Ticks()> cpuTicks;
        std::function<QList<Ticks>()> perCoreTicks;
        std::function<double()> memoryUsedGB;
        std::function<std::optional<double>()> gpuUtilization;
        std::function<SensorReading()> sensors;
        std::function<std::array<double, 3>()> loadAverages;
        std::function<std::optional<double>(const QString &host)> ping;
        std::function<ThermalState::Level()> thermal;
        std::function<double()> uptime;
        std::function<double()> physicalMemory; // bytes
        std::function<bool()> windowVisible;    // a window that can become the main window is on screen

        static Readers system();
    };

    // The values a tick's collection starts from, taken on the main thread.
    struct Capture
    {
        int efficiencyCores = 0;
        QList<Ticks> lastCoreTicks;
        std::optional<Ticks> lastTicks;
        bool heavy = false;
        std::optional<double> gpuPercent; // carried forward by light ticks
        SensorReading sensors;
    };

    // What one tick's collection found.
    struct Collected
    {
        bool heavy = false;
        Ticks ticks;
        QList<Ticks> coreTicks;
        std::optional<double> cpuPercent; // absent: no sample this tick
        std::optional<double> performancePercent;
        std::optional<double> efficiencyPercent;
        double memoryUsedGB = 0;
        std::optional<double> gpuPercent;
        SensorReading sensors;
        std::array<double, 3> load{0, 0, 0};
    };

    static constexpr int kHistoryLength = 60;
    // Every kHeavyEvery-th tick (of one second) is a heavy one.
    static constexpr int kHeavyEvery = 2;
    static constexpr int kPingWindow = 30;

    explicit SystemSampler(QObject *parent = nullptr);
    explicit SystemSampler(Readers readers, QObject *parent = nullptr);
    ~SystemSampler() override;

    const SystemSnapshot &snapshot() const { return m_snapshot; }
    const QList<double> &cpuHistory() const { return m_cpuHistory; }
    const QList<double> &gpuHistory() const { return m_gpuHistory; }
    const QList<double> &memoryHistory() const { return m_memoryHistory; }
    const QList<double> &pingHistory() const { return m_pingHistory; }
    const QList<double> &tempHistory() const { return m_tempHistory; }
    Q_SIGNAL void changed();

    // Set by the owner from the system profile before start(); 0 = no split.
    int efficiencyCores() const { return m_efficiencyCores; }
    void setEfficiencyCores(int count) { m_efficiencyCores = count; }

    int sampleCount() const { return m_sampleCount; }
    bool pinging() const { return m_pinging; }
    const QList<std::optional<double>> &pingResults() const { return m_pingResults; }

    // Takes one reading at once, then one a second for the life of the sampler.
    // A second call does nothing.
    void start();
    // One tick; the timer calls it every second.
    void sample();
    // Blocks until the readings already asked for are applied (tests, command-line modes).
    void waitForWork();

    // A tick's collection work, run on the calling thread.
    static Collected collect(const Capture &capture, const Readers &readers);

    // The readers of this Mac. They block while their command runs and never throw.
    static Ticks cpuTicks();
    static QList<Ticks> perCoreTicks();
    static double memoryUsedGB();
    static std::optional<double> gpuUtilization();
    static std::optional<double> ping(const QString &host);
    // The busiest processes, at most 8; the sampler itself never asks.
    static QList<ProcessLoad> topProcesses();

    // The tools' output as the readers read it.
    static std::optional<double> parseGpuUtilization(const QString &ioregOutput);
    static std::optional<double> parsePing(const QString &pingOutput);
    static QList<ProcessLoad> parseProcesses(const QString &psOutput);

private:
    void apply(const Collected &c);
    void pingDone(std::optional<double> ms);
    static void push(QList<double> &history, double value);

    Readers m_readers;
    SystemSnapshot m_snapshot;
    QList<double> m_cpuHistory;
    QList<double> m_gpuHistory;
    QList<double> m_memoryHistory;
    QList<double> m_pingHistory;
    QList<double> m_tempHistory;
    QTimer *m_timer = nullptr;
    std::optional<Ticks> m_lastTicks;
    int m_sampleCount = 0;
    QList<Ticks> m_lastCoreTicks;
    int m_efficiencyCores = 0;
    QList<std::optional<double>> m_pingResults;
    bool m_pinging = false;
    // Last, so that they finish their work before the fields above go away.
    SerialQueue m_queue{QStringLiteral("zorvek.sampler")};
    SerialQueue m_pingQueue{QStringLiteral("zorvek.ping")};
};
