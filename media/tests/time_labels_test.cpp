/*
 * Checks the time texts and the sound cache's file names against fixed inputs. The time tests run
 * tables of cases and add the input to a failed check, so the message tells which row broke. The
 * sound test compares names with one another and checks their form rather than one full expected
 * name.
 */
#include <gtest/gtest.h>

#include "media/sound_cache.h"
#include "media/time_labels.h"

namespace zeko {
namespace {

TEST(TimeLabels, MinutesAndSecondsOfTruncatedWholeSeconds) {
    struct Case {
        double seconds;
        const char* minutes;
        const char* secs;
    };
    // 61.7 is cut to 61, giving 1 minute and 1 second; 6000 gives 100 minutes, which keep all
    // three digits.
    const Case cases[] = {{61.7, "01", "01"}, {125, "02", "05"}, {0, "00", "00"}, {59.999, "00", "59"}, {6000, "100", "00"}};
    for (const Case& c : cases) {
        MinutesSeconds t = MinutesSecondsOf(c.seconds);
        EXPECT_EQ(t.minutes, c.minutes) << c.seconds;
        EXPECT_EQ(t.seconds, c.secs) << c.seconds;
    }
}

TEST(TimeLabels, SoundTimesGetHoursFromAnHourOfLengthOn) {
    struct Case {
        double seconds, length;
        const char* text;
    };
    // The length picks the format: 59 s of a 3600 s sound shows hours, while 3599.9 s stays under
    // the limit and is cut to 59:59.
    const Case cases[] = {
        {32.5, 65, "00:32"},   {65, 65, "01:05"},          {0, 3725, "00:00:00"},
        {3725, 3725, "01:02:05"}, {3599.9, 3599.9, "59:59"}, {59, 3600, "00:00:59"},
    };
    for (const Case& c : cases) EXPECT_EQ(AudioTimeText(c.seconds, c.length), c.text) << c.seconds << " of " << c.length;
}

TEST(SoundCache, AddressesMapToSafeStableNamesInTheSoundsFolder) {
    const std::string a = SoundCachePath("/cache", "http://host/room/targets/SM07/audio/markt.mp3");
    EXPECT_EQ(a, SoundCachePath("/cache", "http://host/room/targets/SM07/audio/markt.mp3"));
    EXPECT_EQ(a.rfind("/cache/sounds/", 0), 0u) << a;
    EXPECT_EQ(a.substr(a.size() - 10), "-markt.mp3");
    // The same name in another folder of the server is another file.
    EXPECT_NE(a, SoundCachePath("/cache", "http://host/room/targets/SM08/audio/markt.mp3"));
    for (std::string address : {"http://h/a/..", "http://h/a/%2e%2e%2fx.mp3", "http://h/", "https://h/a/b c/ü.mp3?x=/../y"}) {
        const std::string path = SoundCachePath("/cache", address);
        const std::string name = path.substr(std::string("/cache/sounds/").size());
        EXPECT_EQ(name.find('/'), std::string::npos) << address << " -> " << path;
        // substr throws when the name has fewer than 17 characters, so this also demands a prefix
        // of that length.
        EXPECT_NE(name.substr(17), "..") << address;
        EXPECT_EQ(name.find_first_not_of("0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ._-"), std::string::npos) << path;
    }
    EXPECT_TRUE(IsServerAddress("https://h/x.mp3"));
    EXPECT_FALSE(IsServerAddress("/data/x.mp3"));
    EXPECT_EQ(LocalSoundPath("file:///data/x.mp3"), "/data/x.mp3");
}

} // namespace
} // namespace zeko
