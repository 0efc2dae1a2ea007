// The status board and its API served by the real kelvarisd (with kelvaris-alarmsim on a private
// session bus), asked with curl as monitoring and browsers ask: every path with its status and
// headers, the on-call document against kelvarisctl's, calendars with their validators, the token
// beyond loopback, and hostile clients.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTemporaryDir>

#include "PrivateBus.h"
#include "TestPrograms.h"

namespace {

struct CResponse
{
    int status = 0;
    QMap<QString, QString> headers; // names in lower case
    QByteArray body;
};

class WebTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { s_suite = new CBusTestSuite("test_e2e_web"); }
    static void TearDownTestSuite()
    {
        delete s_suite;
        s_suite = nullptr;
    }

    void SetUp() override
    {
        ASSERT_TRUE(s_suite->Bus().IsRunning());
        ASSERT_TRUE(m_dir.isValid());
        const qint64 pid = QCoreApplication::applicationPid();
        m_service = QStringLiteral("com.ondrevi.AlarmServerTest.w%1").arg(pid);
        m_env = QProcessEnvironment::systemEnvironment();
        m_env.insert(QStringLiteral("KELVARIS_ALARMSERVER_BUS_NAME"), m_service);
        m_env.insert(QStringLiteral("KELVARIS_DATA"), m_dir.path());
        m_env.insert(QStringLiteral("KELVARIS_PIPE_NAME"), QStringLiteral("kelvaris-webtest-%1").arg(pid));
        m_env.insert(
            QStringLiteral("KELVARIS_BUS_NAME"), QStringLiteral("com.ondrevi.KelvarisTest.w%1").arg(pid));
        m_env.insert(QStringLiteral("KELVARIS_WEB_LISTEN"), QStringLiteral("127.0.0.1:0"));
        Write("kelvaris.cfg", "[Settings]\r\nWorkDays=31\r\nTimeZone=Europe/Berlin\r\n");
        Write("targets.cfg",
            "[Target1]\r\nName=Duty desk\r\nNumber=4\r\nID=17\r\nColour=255\r\n"
            "[Target2]\r\nName=<Nacht> & \xC3\xBC\r\nNumber=5\r\nID=18\r\nColour=65280\r\n"
            "[Target3]\r\nName=Service\r\nNumber=-1\r\nID=30\r\nColour=0\r\nMembers=Duty desk;<Nacht> & "
            "\xC3\xBC\r\n"
            "[Target4]\r\nName=Spare\r\nNumber=6\r\nID=19\r\nColour=0\r\n");
        // Plans around the last Sunday of March 2027, when the clocks go forward.
        Write("17.tim",
            "[Settings]\r\nName=Duty desk\r\n20270327=08:00-20:00\r\n20270328=00:00-03:00;22:00-24:00\r\n"
            "20270329=00:00-06:00\r\n");
        Write("18.tim",
            "[Settings]\r\nName=<Nacht> & \xC3\xBC\r\n20270327=19:00-24:00\r\n20270328=02:00-09:00\r\n");
        Write("19.tim", "[Settings]\r\nName=Spare\r\n20270328=12:00-13:00\r\n");
        Write("30.tim", "[Settings]\r\nName=Service\r\nTakeover=1\r\nCurrentTargetID=18\r\n");
    }

    void TearDown() override { EndProcesses({ &m_kelvaris, &m_sim }); }

    void Write(const char* name, const QByteArray& text)
    {
        QFile file(m_dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    void StartSimulator()
    {
        m_sim.setProcessEnvironment(m_env);
        m_sim.start(QStringLiteral(ALARMSIM_PATH),
            { QStringLiteral("--targets"), m_dir.filePath(QStringLiteral("targets.cfg")) });
        ASSERT_TRUE(m_sim.waitForStarted(5000));
        ASSERT_TRUE(WaitForBusName(m_service, 10000, &m_sim));
    }

    // Starts kelvarisd and waits for the address of its board (or its warning that it has none).
    void StartKelvaris(const QStringList& arguments = {})
    {
        m_kelvaris.setProcessEnvironment(m_env);
        m_kelvaris.start(QStringLiteral(KELVARISD_PATH), arguments);
        ASSERT_TRUE(m_kelvaris.waitForStarted(5000));
        static const QRegularExpression served(
            QStringLiteral("status board is (?:served at (\\S+)|not served: ([^\\n]*))"));
        for (int i = 0; i < 200 && m_base.isEmpty() && m_boardProblem.isEmpty(); ++i) {
            m_kelvaris.waitForReadyRead(50);
            m_stderr += QString::fromUtf8(m_kelvaris.readAllStandardError());
            const QRegularExpressionMatch match = served.match(m_stderr);
            if (match.hasMatch()) {
                m_base = match.captured(1);
                m_boardProblem = match.captured(2);
            }
        }
        ASSERT_FALSE(m_base.isEmpty() && m_boardProblem.isEmpty()) << m_stderr.toStdString();
    }

    // One request with curl: the status line, the headers and the body.
    CResponse Curl(const QString& path, const QStringList& options = {}) const
    {
        QProcess curl;
        curl.start(QStringLiteral("curl"),
            QStringList { QStringLiteral("-s"), QStringLiteral("-i"), QStringLiteral("--max-time"),
                QStringLiteral("10") }
                    + options
                << m_base.chopped(1) + path);
        CResponse response;
        if (!curl.waitForFinished(15000))
            return response;
        const QByteArray all = curl.readAllStandardOutput();
        const qsizetype end = all.indexOf("\r\n\r\n");
        const QList<QByteArray> lines = all.left(end).split('\n');
        if (lines.isEmpty() || end < 0)
            return response;
        response.status = lines.first().split(' ').value(1).toInt();
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines[i].indexOf(':');
            if (colon > 0)
                response.headers.insert(QString::fromLatin1(lines[i].left(colon)).toLower(),
                    QString::fromLatin1(lines[i].mid(colon + 1)).trimmed());
        }
        response.body = all.mid(end + 4);
        return response;
    }

    QString Ctl(const QStringList& arguments) const
    {
        QProcess ctl;
        ctl.setProcessEnvironment(m_env);
        ctl.start(QStringLiteral(KELVARISCTL_PATH), arguments);
        if (!ctl.waitForFinished(30000) || ctl.exitCode() != 0)
            return QStringLiteral("<failed> ") + QString::fromUtf8(ctl.readAllStandardError());
        return QString::fromUtf8(ctl.readAllStandardOutput());
    }

    static inline CBusTestSuite* s_suite = nullptr;
    QTemporaryDir m_dir;
    QString m_service;
    QProcessEnvironment m_env;
    QProcess m_sim;
    QProcess m_kelvaris;
    QString m_stderr;
    QString m_base; // "http://127.0.0.1:PORT/"
    QString m_boardProblem;
};

} // namespace

TEST_F(WebTest, EveryPathAnswersWithItsStatusTypeAndHeaders)
{
    StartSimulator();
    StartKelvaris();
    ASSERT_FALSE(m_base.isEmpty()) << m_boardProblem.toStdString();
    struct CCase
    {
        QStringList options;
        QString path;
        int status;
        QString type;
        QByteArray contains;
    };
    const QList<CCase> cases {
        { {}, QStringLiteral("/"), 200, QStringLiteral("text/html"), "&lt;Nacht&gt; &amp; \xC3\xBC" },
        { {}, QStringLiteral("/?display=wall"), 200, QStringLiteral("text/html"), "<body class=\"wall\">" },
        { {}, QStringLiteral("/?lang=de"), 200, QStringLiteral("text/html"), "<html lang=\"de\">" },
        { { QStringLiteral("-H"), QStringLiteral("Accept-Language: nl-BE, fr;q=0.8") }, QStringLiteral("/"),
            200, QStringLiteral("text/html"), "<html lang=\"nl\">" },
        { { QStringLiteral("-H"), QStringLiteral("Accept-Language: ja, es;q=0.2") }, QStringLiteral("/"), 200,
            QStringLiteral("text/html"), "<html lang=\"es\">" },
        { {}, QStringLiteral("/target/18?week=2027-03-24"), 200, QStringLiteral("text/html"),
            "week=2027-03-29" },
        { {}, QStringLiteral("/target/18?week=2027-13-01"), 400, QStringLiteral("text/html"), "2026-12-07" },
        { {}, QStringLiteral("/target/%3Cscript%3E"), 404, QStringLiteral("text/html"), "" },
        { {}, QStringLiteral("/nothing"), 404, QStringLiteral("text/html"), "" },
        { {}, QStringLiteral("/board.css"), 200, QStringLiteral("text/css"), "body" },
        { {}, QStringLiteral("/calendar/18.ics"), 200, QStringLiteral("text/calendar"), "BEGIN:VCALENDAR" },
        { {}, QStringLiteral("/calendar/all-receivers.ics"), 200, QStringLiteral("text/calendar"),
            "X-WR-CALNAME:All receivers" },
        { {}, QStringLiteral("/calendar/all-groups.ics"), 200, QStringLiteral("text/calendar"),
            "X-WR-CALNAME:All groups" },
        { {}, QStringLiteral("/calendar/99.ics"), 404, QStringLiteral("text/plain"), "" },
        { {}, QStringLiteral("/api/v1/oncall?at=2027-03-28T02:30"), 400, QStringLiteral("application/json"),
            "does not exist in Europe/Berlin" },
        { {}, QStringLiteral("/api/v1/coverage?days=3"), 200, QStringLiteral("application/json"),
            "\"minMembers\": 1" },
        { {}, QStringLiteral("/api/v1/coverage?days=0"), 400, QStringLiteral("application/json"),
            "\"error\"" },
        { {}, QStringLiteral("/api/v1/state"), 200, QStringLiteral("application/json"),
            "\"reachable\": true" },
        { {}, QStringLiteral("/api/v1/targets"), 200, QStringLiteral("application/json"),
            "\"takeover\": true" },
        { {}, QStringLiteral("/api/v1/nothing"), 404, QStringLiteral("application/json"), "\"error\"" },
        { { QStringLiteral("-X"), QStringLiteral("POST") }, QStringLiteral("/api/v1/state"), 405,
            QStringLiteral("application/json"), "\"error\"" },
        { { QStringLiteral("-X"), QStringLiteral("DELETE") }, QStringLiteral("/"), 405,
            QStringLiteral("text/plain"), "" },
        { {}, QStringLiteral("/metrics"), 200, QStringLiteral("text/plain; version=0.0.4"),
            "kelvaris_build_info{version=" },
        { { QStringLiteral("-I") }, QStringLiteral("/api/v1/state"), 200, QStringLiteral("application/json"),
            "" },
    };
    for (const CCase& test : cases) {
        SCOPED_TRACE((test.options.join(u' ') + u' ' + test.path).toStdString());
        const CResponse response = Curl(test.path, test.options);
        EXPECT_EQ(response.status, test.status) << response.body.toStdString();
        EXPECT_TRUE(response.headers.value(QStringLiteral("content-type")).startsWith(test.type))
            << response.headers.value(QStringLiteral("content-type")).toStdString();
        EXPECT_TRUE(response.body.contains(test.contains)) << response.body.left(3000).toStdString();
        EXPECT_EQ(
            response.headers.value(QStringLiteral("x-content-type-options")), QStringLiteral("nosniff"));
        EXPECT_TRUE(response.headers.value(QStringLiteral("content-security-policy"))
                        .startsWith(QStringLiteral("default-src 'none'")));
        if (test.path.startsWith(QLatin1String("/api/")) || test.path == QLatin1String("/metrics")) {
            EXPECT_EQ(response.headers.value(QStringLiteral("cache-control")), QStringLiteral("no-store"));
        }
        if (test.path.contains(QLatin1String("display=wall"))) {
            EXPECT_EQ(response.headers.value(QStringLiteral("refresh")), QStringLiteral("30"));
        }
        if (test.status == 405) {
            EXPECT_EQ(response.headers.value(QStringLiteral("allow")), QStringLiteral("GET, HEAD"));
        }
        if (test.options.contains(QStringLiteral("-I"))) {
            EXPECT_TRUE(response.body.isEmpty()); // HEAD: the headers alone
        }
        // Nothing a name holds gets into a page as markup.
        if (test.type == QLatin1String("text/html")) {
            EXPECT_FALSE(response.body.contains("<Nacht>"));
        }
    }
}

TEST_F(WebTest, OncallIsKelvarisctlsDocumentAtAHundredMoments)
{
    StartSimulator();
    StartKelvaris();
    ASSERT_FALSE(m_base.isEmpty()) << m_boardProblem.toStdString();
    // Moments over the weekend the clocks go forward (random, but the same in every run).
    QRandomGenerator random(27);
    const qint64 from = QDateTime(QDate(2027, 3, 27), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch();
    for (int i = 0; i < 100; ++i) {
        const qint64 ms = from + qint64(random.bounded(3 * 86'400)) * 1000;
        const QString at = QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC).toString(Qt::ISODate);
        SCOPED_TRACE(at.toStdString());
        const CResponse response = Curl(QStringLiteral("/api/v1/oncall?at=") + at);
        ASSERT_EQ(response.status, 200) << response.body.toStdString();
        const QString ctl
            = Ctl({ QStringLiteral("oncall"), QStringLiteral("--json"), QStringLiteral("--at"), at });
        EXPECT_EQ(QJsonDocument::fromJson(response.body), QJsonDocument::fromJson(ctl.toUtf8()))
            << response.body.toStdString() << ctl.toStdString();
    }
}

TEST_F(WebTest, CalendarsAnswerNotModifiedForTheirValidators)
{
    StartSimulator();
    StartKelvaris();
    ASSERT_FALSE(m_base.isEmpty()) << m_boardProblem.toStdString();
    for (const QString& path :
        { QStringLiteral("/calendar/17.ics"), QStringLiteral("/calendar/all-receivers.ics") }) {
        SCOPED_TRACE(path.toStdString());
        const CResponse first = Curl(path);
        ASSERT_EQ(first.status, 200);
        const QString etag = first.headers.value(QStringLiteral("etag"));
        const QString modified = first.headers.value(QStringLiteral("last-modified"));
        ASSERT_TRUE(etag.startsWith(u'"') && etag.endsWith(u'"')) << etag.toStdString();
        EXPECT_EQ(Curl(path).headers.value(QStringLiteral("etag")), etag);
        const CResponse byTag
            = Curl(path, { QStringLiteral("-H"), QStringLiteral("If-None-Match: ") + etag });
        EXPECT_EQ(byTag.status, 304);
        EXPECT_TRUE(byTag.body.isEmpty());
        EXPECT_EQ(
            Curl(path, { QStringLiteral("-H"), QStringLiteral("If-Modified-Since: ") + modified }).status,
            304);
        EXPECT_EQ(
            Curl(path, { QStringLiteral("-H"), QStringLiteral("If-None-Match: \"other\"") }).status, 200);
        EXPECT_EQ(
            Curl(path,
                { QStringLiteral("-H"), QStringLiteral("If-Modified-Since: Mon, 01 Jan 2001 00:00:00 GMT") })
                .status,
            200);
    }
    // A changed plan is a new calendar.
    const QString before = Curl(QStringLiteral("/calendar/19.ics")).headers.value(QStringLiteral("etag"));
    QThread::msleep(1100);
    Write("19.tim", "[Settings]\r\nName=Spare\r\n20270328=12:00-14:00\r\n");
    bool changed = false;
    for (int i = 0; i < 80 && !changed; ++i) {
        QThread::msleep(500);
        changed = Curl(QStringLiteral("/calendar/19.ics")).headers.value(QStringLiteral("etag")) != before;
    }
    EXPECT_TRUE(changed);
}

TEST_F(WebTest, BeyondLoopbackOnlyWithItsToken)
{
    StartSimulator();
    // No token: the board does not start, and says why; the socket is served all the same.
    StartKelvaris({ QStringLiteral("--web-listen"), QStringLiteral("0.0.0.0:0") });
    EXPECT_TRUE(m_base.isEmpty());
    EXPECT_TRUE(m_boardProblem.contains(QStringLiteral("no WebToken is set")))
        << m_boardProblem.toStdString();
    EXPECT_TRUE(Ctl({ QStringLiteral("check") }).contains(QStringLiteral("<Active>1</Active>")));
    EndProcesses({ &m_kelvaris });

    const QString token = QStringLiteral("s3cret-token-of-the-switchboard");
    Write("kelvaris.cfg", "[Settings]\r\nWorkDays=31\r\nWebToken=" + token.toUtf8() + "\r\n");
    m_base.clear();
    m_boardProblem.clear();
    m_stderr.clear();
    StartKelvaris({ QStringLiteral("--web-listen"), QStringLiteral("0.0.0.0:0") });
    ASSERT_FALSE(m_base.isEmpty()) << m_boardProblem.toStdString();
    m_base.replace(QStringLiteral("0.0.0.0"), QStringLiteral("127.0.0.1"));
    const CResponse none = Curl(QStringLiteral("/api/v1/state"));
    EXPECT_EQ(none.status, 401);
    EXPECT_TRUE(none.headers.value(QStringLiteral("www-authenticate")).startsWith(QStringLiteral("Bearer")));
    EXPECT_EQ(
        Curl(QStringLiteral("/"),
            { QStringLiteral("-H"), QStringLiteral("Authorization: Bearer wrong-token-of-the-same-size") })
            .status,
        401);
    EXPECT_EQ(Curl(QStringLiteral("/metrics"),
                  { QStringLiteral("-H"), QStringLiteral("Authorization: Bearer ") + token })
                  .status,
        200);
    // The wall screen's browser brings it in the address, and every link keeps it.
    const CResponse wall = Curl(QStringLiteral("/?display=wall&token=") + token);
    EXPECT_EQ(wall.status, 200);
    EXPECT_TRUE(wall.body.contains(("token=" + token).toUtf8())) << wall.body.toStdString();
    // The style sheet holds nothing secret: a page's browser fetches it without the token.
    EXPECT_EQ(Curl(QStringLiteral("/board.css")).status, 200);
}

TEST_F(WebTest, HostileClientsNeitherStopTheBoardNorTheSocket)
{
    StartSimulator();
    StartKelvaris();
    ASSERT_FALSE(m_base.isEmpty()) << m_boardProblem.toStdString();
    const quint16 port = quint16(m_base.section(u':', 2).chopped(1).toUInt());
    // A request far beyond any real one is cut off, and so is a header that never ends.
    QTcpSocket flood;
    flood.connectToHost(QStringLiteral("127.0.0.1"), port);
    ASSERT_TRUE(flood.waitForConnected(5000));
    flood.write("GET / HTTP/1.1\r\nHost: x\r\nX-Filler: " + QByteArray(200'000, 'a'));
    flood.waitForBytesWritten(5000);
    EXPECT_TRUE(flood.state() == QAbstractSocket::UnconnectedState || flood.waitForDisconnected(5000));
    // Silent clients from one address beyond its share: the ones over it are closed at once; another
    // address is served meanwhile, and so is the socket.
    QList<QTcpSocket*> silent;
    for (int i = 0; i < 40; ++i) {
        auto* socket = new QTcpSocket;
        socket->connectToHost(QStringLiteral("127.0.0.1"), port);
        socket->waitForConnected(2000);
        silent.append(socket);
    }
    int closed = 0;
    for (QTcpSocket* socket : std::as_const(silent))
        closed += socket->waitForDisconnected(200) || socket->state() == QAbstractSocket::UnconnectedState
            ? 1
            : 0;
    EXPECT_GE(closed, 8);
    EXPECT_EQ(
        Curl(QStringLiteral("/api/v1/state"), { QStringLiteral("--interface"), QStringLiteral("127.0.0.2") })
            .status,
        200);
    EXPECT_TRUE(Ctl({ QStringLiteral("check") }).contains(QStringLiteral("<Active>1</Active>")));
    qDeleteAll(silent);
    // Once they are gone, the board answers again at once.
    bool answered = false;
    for (int i = 0; i < 20 && !answered; ++i)
        answered = Curl(QStringLiteral("/api/v1/state")).status == 200;
    EXPECT_TRUE(answered);
    const CResponse metrics = Curl(QStringLiteral("/metrics"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("kelvaris_web_connections_refused_total [1-9]"))
                    .match(QString::fromUtf8(metrics.body))
                    .hasMatch())
        << metrics.body.toStdString();
    EXPECT_TRUE(m_kelvaris.state() == QProcess::Running);
}

TEST_F(WebTest, ServesHttpsWithTheSitesCertificate)
{
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
        { QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
            QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-keyout"),
            m_dir.filePath(QStringLiteral("board.key")), QStringLiteral("-out"),
            m_dir.filePath(QStringLiteral("board.pem")), QStringLiteral("-days"), QStringLiteral("2"),
            QStringLiteral("-subj"), QStringLiteral("/CN=localhost") });
    if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0)
        GTEST_SKIP() << "openssl cannot make a certificate here";
    Write("kelvaris.cfg",
        "[Settings]\r\nWorkDays=31\r\nWebCertificate=" + m_dir.filePath(QStringLiteral("board.pem")).toUtf8()
            + "\r\nWebKey=" + m_dir.filePath(QStringLiteral("board.key")).toUtf8() + "\r\n");
    StartSimulator();
    StartKelvaris();
    ASSERT_TRUE(m_base.startsWith(QLatin1String("https://")))
        << m_base.toStdString() << m_boardProblem.toStdString();
    const CResponse state = Curl(QStringLiteral("/api/v1/state"), { QStringLiteral("--insecure") });
    EXPECT_EQ(state.status, 200);
    EXPECT_TRUE(state.body.contains("\"active\": true")) << state.body.toStdString();
    // Plain HTTP on that port gets nothing.
    m_base.replace(QStringLiteral("https://"), QStringLiteral("http://"));
    EXPECT_NE(Curl(QStringLiteral("/api/v1/state")).status, 200);
}
