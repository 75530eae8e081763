// The favourites file: its one reader, add and delete as they rebuild the text, garbage a reader
// survives, and the atomic replacement under a kill.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "common/local_files.h"
#include "common/tests/temp_folder.h"
#include "screens/favourites_file.h"

namespace zeko {
namespace {

using Ids = std::vector<std::string>;

TEST(FavouritesFile, AddToEmptyGivesExactlyOneRecordAndALineFeed) {
    EXPECT_EQ(WithFavouriteAdded("", "T1", "Stadtmuseum"), "T1{Stadtmuseum}\n");
    EXPECT_EQ(WithFavouriteAdded("T1{Stadtmuseum}\n", "T2", "Amphore"), "T1{Stadtmuseum}\nT2{Amphore}\n");
    // A brace in a title would cut the record in two.
    EXPECT_EQ(WithFavouriteAdded("", "T3", "Haus {alt}"), "T3{Haus alt}\n");
}

TEST(FavouritesFile, DeleteRebuildsTheTextRecordByRecord) {
    struct Case {
        std::string text, id, expected, title;
    };
    const Case cases[] = {
        // The first of two leaves the line feed that began the second.
        {"T1{Stadtmuseum}\nT2{Amphore}\n", "T1", "\nT2{Amphore}\n", "Stadtmuseum"},
        {"T1{Stadtmuseum}\nT2{Amphore}\n", "T2", "T1{Stadtmuseum}\n", "Amphore"},
        // Every occurrence goes.
        {"A{a}\nB{b}\nA{a}\n", "A", "\nB{b}\n", "a"},
        // Spaces before the brace: the readers take this record as T1, so the delete does too.
        {"T1 {x}\nT2{y}\n", "T1", "\nT2{y}\n", "x"},
        // A last record without its brace is written back whole.
        {"T1{a}\nT2{b", "T1", "\nT2{b}\n", "a"},
        {"T1{a}\n", "T9", "T1{a}\n", ""},
        {"  \n \t", "T1", "", ""},
    };
    for (const Case& c : cases) {
        std::string title;
        EXPECT_EQ(WithFavouriteDeleted(c.text, c.id, &title), c.expected) << c.text;
        EXPECT_EQ(title, c.title) << c.text;
    }
    EXPECT_EQ(ReadFavouriteIds(WithFavouriteDeleted("T1{Stadtmuseum}\nT2{Amphore}\n", "T1")), Ids{"T2"});
}

TEST(FavouritesFile, ReaderTakesWhatItCanFromGarbageAndNamesEachIdOnce) {
    struct Case {
        std::string text;
        Ids ids;
    };
    const Case cases[] = {
        {"", {}},
        {" \n\t \r\n", {}},
        {"T1{Stadtmuseum", {"T1"}},                 // no "}" at all
        {"T1", {"T1"}},                             // an id alone
        {"{lost}T2{Amphore}\n", {"T2"}},            // a stray "{": a blank id
        {"}}  }\n}T3{z}}", {"T3"}},                 // blank pieces
        {"T1{a}\nT2{b}\nT1{a}\nT2{b}\n", {"T1", "T2"}},  // duplicates, in first order
        {"\r\nT1{a}\r\n T2 {b{c}\r\n", {"T1", "T2"}},
        {"t1{a}T1{b}", {"t1", "T1"}},               // ids compare case-sensitively
    };
    for (const Case& c : cases) EXPECT_EQ(ReadFavouriteIds(c.text), c.ids) << c.text;
    EXPECT_TRUE(IsFavouriteIn(" T2 {b}", "T2"));
    EXPECT_FALSE(IsFavouriteIn("T20{b}", "T2"));
    EXPECT_FALSE(IsFavouriteIn("{b}", ""));
}

TEST(FavouritesFile, AMegabyteOfTextIsReadWholeAndAddedToWhole) {
    testing::TempFolder folder;
    const std::string path = folder.path() + "/MyFavorites.txt";
    std::string text = "T1{Erster}\n" + std::string(1 << 20, 'x') + "\nT2{Zweiter}\n";
    ASSERT_TRUE(WriteFavouritesFile(path, text));
    auto read = ReadFavouritesFile(path);
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, text);
    // The megabyte without a brace is one record of an id that names no target.
    EXPECT_EQ(ReadFavouriteIds(*read).size(), 2u);
    ASSERT_TRUE(WriteFavouritesFile(path, WithFavouriteAdded(*read, "T3", "Dritter")));
    EXPECT_EQ(std::filesystem::file_size(path), text.size() + std::string("T3{Dritter}\n").size());
}

TEST(FavouritesFile, MissingFileIsEmptyButAnUnreadableOneIsAnError) {
    testing::TempFolder folder;
    auto missing = ReadFavouritesFile(folder.path() + "/MyFavorites.txt");
    ASSERT_TRUE(missing);
    EXPECT_EQ(*missing, "");
    std::filesystem::create_directories(folder.path() + "/odd/MyFavorites.txt");
    EXPECT_FALSE(ReadFavouritesFile(folder.path() + "/odd/MyFavorites.txt"));
}

TEST(FavouritesFile, AKillDuringWritesLeavesTheOldOrTheNewFile) {
    testing::TempFolder folder;
    const std::string path = folder.path() + "/MyFavorites.txt";
    // Large enough that a write takes many system calls, so the kill lands inside one.
    std::string oldText, newText;
    for (int n = 0; n < 20000; ++n) {
        oldText += "A" + std::to_string(n) + "{Alt}\n";
        newText += "B" + std::to_string(n) + "{Neu}\n";
    }
    ASSERT_TRUE(WriteFavouritesFile(path, oldText));
    for (int round = 0; round < 5; ++round) {
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(ready[0]);
            const char one = 1;
            [[maybe_unused]] auto w = write(ready[1], &one, 1);
            for (int n = 0;; ++n) (void)WriteFavouritesFile(path, n % 2 ? oldText : newText);
        }
        close(ready[1]);
        char byte = 0;
        ASSERT_EQ(read(ready[0], &byte, 1), 1);
        close(ready[0]);
        usleep(1000 * (round + 1));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        auto text = ReadFavouritesFile(path);
        ASSERT_TRUE(text);
        EXPECT_TRUE(*text == oldText || *text == newText) << "round " << round << ": " << text->size() << " bytes";
    }
}

}  // namespace
}  // namespace zeko
