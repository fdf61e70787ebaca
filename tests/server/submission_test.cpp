// What the board checks before and during a replay, without a socket: the
// screening of strangers' bytes, the replay's budget, and the pieces that
// keep one address or one slow file from holding up the rest.
#include "replay/check.hpp"
#include "replay/recording_file.hpp"
#include "screens/niveis.hpp"
#include "server/answers.hpp"
#include "server/rate_limit.hpp"
#include "server/service/options.hpp"
#include "server/shown_text.hpp"
#include "server/submission.hpp"
#include "server/work_pool.hpp"
#include "support/played_session.hpp"
#include "support/renamed.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <future>
#include <iterator>
#include <latch>

namespace {

std::string committed() {
    const auto read = replay::load_recording(ORBITRIX_TEST_DATA "/session.replay");
    EXPECT_TRUE(std::holds_alternative<replay::Recording>(read));
    std::ifstream in(ORBITRIX_TEST_DATA "/session.replay", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

board::Refused refused(std::string_view body, const board::Limits& limits = {}) {
    auto screened = board::screen(body, limits);
    if (auto* r = std::get_if<board::Refused>(&screened))
        return *r;
    return {0, "accepted"};
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
}

TEST(Screen, RefusesHostileBytesWithTheirLineBeforeAnyReplay) {
    const std::string good = committed();
    EXPECT_EQ(refused(good).status, 0);

    struct Case {
        std::string body;
        int status;
        std::string reason;
    };
    const std::vector<Case> cases{
        {good + std::string(1 << 20, '\n'), 413, "larger than 1048576 bytes"},
        {replaced(good, "\n", "\r\n"), 400, "line 1: a carriage return"},
        {replaced(good, "time 1765000004", std::string("time 17\0", 8)), 400,
         "line 10: a NUL byte"},
        // Names the game's prompt never takes or the board cannot show.
        {replaced(good, "\"Ana\"", "\"A\\x00na\""), 400,
         "line 11: a game's name holds a control character"},
        {replaced(good, "\"Ana\"", "\"A\\x1bna\""), 400,
         "line 11: a game's name holds a control character"},
        {replaced(good, "\"Ana\"",
                  "\"\xff"
                  "Ana\""),
         400, "line 11: a game's name is not UTF-8"},
        {replaced(good, "\"Ana\"", "\"\xc3\""), 400, "line 11: a game's name is not UTF-8"},
        {replaced(good, "\"Ana\"",
                  "\"An\xe2\x80\xae"
                  "a\""),
         400, "line 11: a game's name holds U+202E"},
        {replaced(good, "\"Ana\"",
                  "\"An\xe2\x80\x8b"
                  "a\""),
         400, "line 11: a game's name holds U+200B"},
        {replaced(good, "\"Ana\"", "\"\xc2\x85\""), 400, "line 11: a game's name holds U+0085"},
        {replaced(good, "\"Ana\"", "\"" + std::string(screens::NOME_MAXIMO + 1, 'A') + "\""), 400,
         "line 11: a game's name is longer than the game's prompt takes"},
        // The program line: shown on the run's page and stored as text.
        {replaced(good, "1.0 linux", "1.0 linux\x01"), 400,
         "line 2: the program line holds a control character (U+0001)"},
        {replaced(good, "1.0 linux", "1.0 linux\xc2\x9b"), 400,
         "line 2: the program line holds a control character (U+009B)"},
        {replaced(good, "1.0 linux", "1.0 linux\xff"), 400,
         "line 2: the program line is not UTF-8"},
        {replaced(good, "1.0 linux", "1.0 \xe2\x80\xaelinux"), 400,
         "line 2: the program line holds a bidi control (U+202E)"},
        {replaced(good, "1.0 linux", "1.0 lin\xef\xbb\xbfux"), 400,
         "line 2: the program line holds a zero-width character (U+FEFF)"},
        {replaced(good, "1.0 linux", "1.0 linux" + std::string(192, 'x')), 400,
         "line 2: the program line is longer than 200 bytes"},
        {replaced(good, "1.0 linux", "1.0 linux" + std::string(1 << 19, 'x')), 400,
         "line 2: the program line is longer than 200 bytes"},
        {good.substr(0, good.size() - 5), 400, "line 39: the last line has no line break"},
        {replaced(good, "key 65 0", "key 65 x"), 400, "line 5: a key is its code"},
        {replaced(good, "orbitrix 1.0 linux", "orbitrix 0.9 linux"), 422,
         "recorded by orbitrix 0.9 linux, which this server does not replay identically"},
        {replaced(good, "key 49 354", "key 49 9223372036854775806"), 422, "over the replay budget"},
        {replaced(good, "key 49 354", "key 49 196840496"), 422, "over the replay budget"},
    };
    for (const Case& c : cases) {
        const board::Refused r = refused(c.body);
        EXPECT_EQ(r.status, c.status) << r.reason;
        EXPECT_NE(r.reason.find(c.reason), std::string::npos) << r.reason;
        EXPECT_EQ(r.reason.find('\n'), std::string::npos) << r.reason;
    }
}

TEST(Screen, NamesTheBoardCanShow) {
    EXPECT_TRUE(board::showable_name("Ana"));
    EXPECT_TRUE(board::showable_name("Jo\xc3\xa3o \xe2\x98\xbc \xf0\x9f\x9a\x80"));
    EXPECT_TRUE(board::showable_name(""));
    for (const std::string bad : {"\x01", "a\x7f", "\xc2\x85", "\xc0\xaf", "\xed\xa0\x80",
                                  "\xf4\x90\x80\x80", "\xe2\x98", "\x80", "\xff", "a\xe2\x80\x8f",
                                  "\xd8\x9c", "\xe2\x81\xa6", "\xe2\x80\x8d", "\xe2\x81\xa0"})
        EXPECT_FALSE(board::showable_name(bad)) << board::json_text(board::Json(bad));
}

TEST(Screen, SaysWhyTextCannotBeShown) {
    struct Case {
        std::string text;
        std::size_t max_bytes;
        std::optional<std::string> why;
    };
    const std::vector<Case> cases{
        {"Jo\xc3\xa3o", 5, std::nullopt},
        {"Jo\xc3\xa3o", 4, "is longer than 4 bytes"},
        {"1.0 linux", 200, std::nullopt},
        {"\xe2\x95\x94\xc2\xa0\xf0\x9f\x9a\x80", 20, std::nullopt},
        {"a\tb", 20, "holds a control character (U+0009)"},
        {"a\x7f", 20, "holds a control character (U+007F)"},
        {"\xc2\x80", 20, "holds a control character (U+0080)"},
        {"\xc2\x9f", 20, "holds a control character (U+009F)"},
        {"\xd8\x9c", 20, "holds a bidi control (U+061C)"},
        {"\xe2\x80\x8e", 20, "holds a bidi control (U+200E)"},
        {"\xe2\x80\xaa", 20, "holds a bidi control (U+202A)"},
        {"\xe2\x81\xa9", 20, "holds a bidi control (U+2069)"},
        {"\xe2\x80\x8b", 20, "holds a zero-width character (U+200B)"},
        {"\xe2\x80\x8d", 20, "holds a zero-width character (U+200D)"},
        {"\xe2\x81\xa0", 20, "holds a zero-width character (U+2060)"},
        {"\xef\xbb\xbf", 20, "holds a zero-width character (U+FEFF)"},
        {"a\xc3", 20, "is not UTF-8"},
        {"\xe0\x80\xaf", 20, "is not UTF-8"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(board::unshowable(c.text, c.max_bytes), c.why) << c.text;
    // Neighbours of the refused ranges are shown.
    for (const std::string fine : {"\xc2\xa0", "\xd8\x9b", "\xe2\x80\x8a", "\xe2\x80\x90",
                                   "\xe2\x80\xa9", "\xe2\x80\xaf", "\xe2\x81\xa5", "\xe2\x81\xaa"})
        EXPECT_EQ(board::unshowable(fine, 20), std::nullopt) << board::json_text(board::Json(fine));
}

replay::Recording recording_of(const std::string& text) {
    auto read = replay::read_recording(text);
    return std::get<replay::Recording>(std::move(read));
}

TEST(Judge, StoresWhatTheReplayFoundAndNamesTheGameThatDiffers) {
    const auto judged = board::judge(recording_of(committed()), {}, nullptr);
    const auto& games = std::get<std::vector<board::Game>>(judged);
    ASSERT_EQ(games.size(), 2u);
    EXPECT_EQ(games[0].name, "Ana");
    EXPECT_EQ(games[0].start_level, 4);
    EXPECT_EQ(games[0].ending, "perdeu");
    EXPECT_EQ(games[0].frames, 354);
    EXPECT_EQ(games[1].name, "Bob");
    EXPECT_EQ(games[1].lives, 4);
    EXPECT_EQ(games[1].ending, "saiu");

    const auto edited = board::judge(
        recording_of(replaced(committed(), "game lost 52 52 0 0", "game lost 52 52 10 0")), {},
        nullptr);
    const auto& r = std::get<board::Refused>(edited);
    EXPECT_EQ(r.status, 422);
    EXPECT_EQ(r.reason, "game 1 differs: points 0 replayed, 10 recorded");
}

// A name typed with letters of the game's code page reaches the board as
// UTF-8, from a recording in the form written now and in the form from
// before, and the same replay stands behind both.
TEST(Judge, ShowsANameWithAccentsInUtf8FromEitherForm) {
    const std::string joao = "Jo\xc6o"; // as the game's code page holds it
    for (const std::string written : {"Jo\xc3\xa3o", "Jo\\xc6o", "Jo\\xC6o"}) {
        const std::string text = teste::renamed(committed(), joao, written);
        const auto screened = board::screen(text, {});
        ASSERT_TRUE(std::holds_alternative<replay::Recording>(screened))
            << std::get<board::Refused>(screened).reason;
        const auto judged = board::judge(std::get<replay::Recording>(screened), {}, nullptr);
        ASSERT_TRUE(std::holds_alternative<std::vector<board::Game>>(judged))
            << std::get<board::Refused>(judged).reason;
        const auto& games = std::get<std::vector<board::Game>>(judged);
        ASSERT_EQ(games.size(), 2u);
        EXPECT_EQ(games[0].name, "Jo\xc3\xa3o") << written;
        EXPECT_EQ(games[1].name, "Bob");
    }
    // Another name in the game line than the one typed is caught by the replay.
    const auto other =
        board::judge(recording_of(teste::renamed(committed(), joao, "Jo\xc3\xa1o")), {}, nullptr);
    EXPECT_EQ(std::get<board::Refused>(other).reason,
              "game 1 differs: name \"Jo\xc3\xa3o\" replayed, \"Jo\xc3\xa1o\" recorded");
}

TEST(Judge, ReplaysOnSeveralThreadsAtOnce) {
    // Each replay installs its own in-memory console on its own thread.
    const std::string text = teste::played_session(3, 5LL * 60 * 1000).text;
    const auto alone = std::get<std::vector<board::Game>>(board::judge(recording_of(text), {}, {}));
    std::vector<std::future<std::variant<std::vector<board::Game>, board::Refused>>> runs;
    for (int i = 0; i < 4; ++i)
        runs.push_back(std::async(std::launch::async,
                                  [&] { return board::judge(recording_of(text), {}, {}); }));
    for (auto& run : runs) {
        const auto games = std::get<std::vector<board::Game>>(run.get());
        ASSERT_EQ(games.size(), alone.size());
        for (std::size_t g = 0; g < games.size(); ++g) {
            EXPECT_EQ(games[g].points, alone[g].points);
            EXPECT_EQ(games[g].frames, alone[g].frames);
        }
    }
}

TEST(Judge, StopsAReplayOverItsBudget) {
    const std::string long_session = teste::played_session(7, 20LL * 60 * 1000).text;
    // A CPU clock that runs 1 ms a read: the budget of 50 ms ends the
    // replay within a few hundred wait points, whatever the machine.
    std::int64_t fake_ns = 0;
    const board::Limits cpu{1 << 20, 4LL * 3600 * 1000, 50'000'000};
    const auto over_cpu =
        board::judge(recording_of(long_session), cpu, [&] { return fake_ns += 1'000'000; });
    EXPECT_EQ(std::get<board::Refused>(over_cpu).status, 422);
    EXPECT_NE(std::get<board::Refused>(over_cpu).reason.find("CPU"), std::string::npos);
    EXPECT_LE(fake_ns, 53'000'000);

    const board::Limits short_sessions{1 << 20, 60'000, 0};
    const auto over_time = board::judge(recording_of(long_session), short_sessions, nullptr);
    EXPECT_NE(std::get<board::Refused>(over_time).reason.find("session's own time"),
              std::string::npos);

    // Within both, the same file is confirmed.
    const auto within = board::judge(recording_of(long_session), {}, nullptr);
    EXPECT_TRUE(std::holds_alternative<std::vector<board::Game>>(within));
}

TEST(RateLimit, TakesPerMinuteFromEachAddressAndRefills) {
    board::RateLimit limit(3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(limit.take("10.0.0.1", 1000), 0);
    EXPECT_EQ(limit.take("10.0.0.1", 1000), 20); // one token comes back in 20 s
    EXPECT_EQ(limit.take("10.0.0.2", 1000), 0);
    EXPECT_EQ(limit.take("10.0.0.1", 21000), 0);
    EXPECT_GT(limit.take("10.0.0.1", 21000), 0);
    board::RateLimit none(0);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(none.take("a", 0), 0);
}

TEST(WorkPool, RefusesWhatNeitherAWorkerNorTheQueueTakes) {
    std::latch release(1);
    std::promise<void> started;
    std::atomic<int> ran{0};
    {
        board::WorkPool pool(1, 1);
        ASSERT_TRUE(pool.try_submit([&] {
            started.set_value();
            release.wait();
        }));
        started.get_future().wait();
        EXPECT_TRUE(pool.try_submit([&] { ++ran; }));  // waits in the queue
        EXPECT_FALSE(pool.try_submit([&] { ++ran; })); // nowhere to go
        release.count_down();
    }
    // Its end ran what was queued before it joined.
    EXPECT_EQ(ran, 1);
}

TEST(BoardQuery, ReadsItsParametersOrSaysWhich) {
    const auto q =
        board::board_query({{"level", "3"}, {"kind", "ranked"}, {"limit", "7"}, {"offset", "20"}});
    const auto& query = std::get<board::BoardQuery>(q);
    EXPECT_EQ(query.level, 3);
    EXPECT_EQ(query.kind, board::Kind::ranked);
    EXPECT_EQ(query.limit, 7);
    EXPECT_EQ(query.offset, 20);
    const auto all = std::get<board::BoardQuery>(board::board_query({{"level", "all"}}));
    EXPECT_FALSE(all.level);
    EXPECT_EQ(all.limit, 100);
    for (const auto& [key, value] :
         std::vector<std::pair<std::string, std::string>>{{"level", "5"},
                                                          {"level", "0"},
                                                          {"kind", "x"},
                                                          {"limit", "0"},
                                                          {"limit", "101"},
                                                          {"offset", "-1"},
                                                          {"offset", "1e3"},
                                                          {"sort", "x"}})
        EXPECT_TRUE(std::holds_alternative<std::string>(board::board_query({{key, value}})))
            << key << "=" << value;
    EXPECT_EQ(board::iso_utc(1765000000999), "2025-12-06T05:46:40Z");
}

TEST(CommandLine, FollowsTheGamesConventions) {
    const auto run = [](std::vector<std::string> args) { return board::read_command_line(args); };
    const auto defaults = std::get<board::Run>(run({}));
    EXPECT_EQ(defaults.config.host, "127.0.0.1");
    EXPECT_EQ(defaults.config.port, 8080);
    EXPECT_FALSE(defaults.database_given);

    const auto given =
        std::get<board::Run>(run({"--listen=[::1]:9000", "--database", "postgresql://h/db",
                                  "--workers", "3", "--queue=0", "--submissions-per-minute", "0"}));
    EXPECT_EQ(given.config.host, "::1");
    EXPECT_EQ(given.config.port, 9000);
    EXPECT_EQ(given.config.database, "postgresql://h/db");
    EXPECT_EQ(given.config.workers, 3);
    EXPECT_EQ(given.config.waiting, 0u);
    EXPECT_EQ(given.config.submissions_per_minute, 0);

    EXPECT_TRUE(std::holds_alternative<board::ShowHelp>(run({"-hV"})));
    EXPECT_TRUE(std::holds_alternative<board::ShowVersion>(run({"--version", "--x"})));
    const auto message = [&](std::vector<std::string> args) {
        return std::get<board::BadCommandLine>(run(std::move(args))).message;
    };
    EXPECT_EQ(message({"--x"}), "unknown option '--x'");
    EXPECT_EQ(message({"--workers"}), "option '--workers' needs a value");
    EXPECT_EQ(message({"--workers", "0"}), "bad value '0' for --workers");
    EXPECT_EQ(message({"--listen", "8080"}), "bad value '8080' for --listen");
    EXPECT_EQ(message({"--listen", "h:70000"}), "bad value 'h:70000' for --listen");
    EXPECT_EQ(message({"board.db"}), "unexpected argument 'board.db'");
    EXPECT_EQ(std::get<board::Run>(run({"--cast-cache=1"})).config.cast_cache_bytes, 1u << 20);
    EXPECT_EQ(message({"--cast-cache", "65537"}), "bad value '65537' for --cast-cache");
    EXPECT_EQ(message({"--trusted-proxy", "10.0.0.1/8"}),
              "bad value '10.0.0.1/8' for --trusted-proxy");
    EXPECT_EQ(message({"--trusted-proxy=localhost"}), "bad value 'localhost' for --trusted-proxy");
    EXPECT_TRUE(defaults.config.trusted_proxies.empty());
    const auto proxies =
        std::get<board::Run>(run({"--trusted-proxy", "127.0.0.1", "--trusted-proxy=fd00::/8"}));
    ASSERT_EQ(proxies.config.trusted_proxies.size(), 2u);
    EXPECT_EQ(proxies.config.trusted_proxies[1].prefix, 8);

    // The edge's limits: their defaults, each flag into its own field, and
    // each bounded.
    const board::http::EdgeLimits edge = defaults.config.edge;
    EXPECT_EQ(edge.header_bytes, 8192u);
    EXPECT_EQ(edge.header_lines, 64u);
    EXPECT_EQ(edge.request_time, std::chrono::seconds(10));
    EXPECT_EQ(edge.idle_time, std::chrono::seconds(30));
    EXPECT_EQ(edge.send_time, std::chrono::seconds(30));
    EXPECT_EQ(edge.connections, 10'000u);
    EXPECT_EQ(edge.connections_per_address, 256u);
    const auto limits = std::get<board::Run>(
        run({"--header-limit", "2048", "--header-lines=9", "--request-timeout", "2",
             "--idle-timeout=3", "--send-timeout", "4", "--max-connections", "50",
             "--max-connections-per-address=5"}));
    EXPECT_EQ(limits.config.edge.header_bytes, 2048u);
    EXPECT_EQ(limits.config.edge.header_lines, 9u);
    EXPECT_EQ(limits.config.edge.request_time, std::chrono::seconds(2));
    EXPECT_EQ(limits.config.edge.idle_time, std::chrono::seconds(3));
    EXPECT_EQ(limits.config.edge.send_time, std::chrono::seconds(4));
    EXPECT_EQ(limits.config.edge.connections, 50u);
    EXPECT_EQ(limits.config.edge.connections_per_address, 5u);
    for (const char* flag : {"--header-limit", "--header-lines", "--request-timeout",
                             "--idle-timeout", "--send-timeout", "--max-connections",
                             "--max-connections-per-address"})
        EXPECT_EQ(message({flag, "0"}), std::string("bad value '0' for ") + flag);
    EXPECT_EQ(message({"--header-limit", "2000000"}), "bad value '2000000' for --header-limit");
    // The live delay: none unless given, in whole seconds up to an hour.
    EXPECT_EQ(defaults.config.live.delay_ms, 0);
    EXPECT_EQ(std::get<board::Run>(run({"--live-delay=30"})).config.live.delay_ms, 30'000);
    EXPECT_EQ(message({"--live-delay", "3601"}), "bad value '3601' for --live-delay");
    EXPECT_EQ(message({"--live-delay", "-1"}), "bad value '-1' for --live-delay");

    EXPECT_EQ(board::default_database("/x", "/home/a"), "/x/orbitrix/board.sqlite3");
    EXPECT_EQ(board::default_database("", "/home/a"),
              "/home/a/.local/share/orbitrix/board.sqlite3");
    EXPECT_EQ(board::default_database(nullptr, nullptr), "");

    // The log never names a password, wherever the URL carries it.
    EXPECT_EQ(board::database_for_log("postgresql://ana:s3cr@t@db.example/board"),
              "postgresql://ana:***@db.example/board");
    EXPECT_EQ(board::database_for_log("postgresql://db/board?user=a&password=x&sslmode=require"),
              "postgresql://db/board?user=a&password=***&sslmode=require");
    EXPECT_EQ(board::database_for_log("postgresql://ana@db/board?password=x"),
              "postgresql://ana@db/board?password=***");
    EXPECT_EQ(board::database_for_log("/var/lib/orbitrix/pass:word@x.sqlite3"),
              "/var/lib/orbitrix/pass:word@x.sqlite3");
}

} // namespace
