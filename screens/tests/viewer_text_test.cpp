// The text feature, the PDF list, the panel fitting, the collapsible descriptions and the colour
// codes, on the app's own scene.
#include "screens/tests/viewer_test.h"
#include "screens/viewer/pdf_row.h"

namespace zeko::viewertest {
namespace {

// Adds a ready-made PDF target and a reading of its list to the viewer fixture. A test first calls
// OpenPdfTarget, which writes the files, rebuilds the tables and opens the target, and then
// inspects PDFListContent.
class ViewerText : public ViewerTest {
protected:
    // A PDF target with `documents` "PDF" rows and the given description.
    void OpenPdfTarget(int documents, const std::string& text) {
        // The picture file's content is its width and height; 800 600 makes it a landscape
        // picture.
        PutRoomFile("targets/D.jpg", "800 600");
        PutRoomFile("targets/D/PreviewImage/D.dat", text);
        // Field 7 is the target's name. Each PDF record appended below carries its path in field 3
        // and its title in field 12, so document 1 comes out as a row titled "Heft 1". The blank
        // in "heft 1.pdf" is needed by the test of the encoded address.
        StringTable content{Record("D", "TARGET", {{7, "Dokumente"}, {12, "1"}})};
        for (int n = 1; n <= documents; ++n)
            content.push_back(Record("D", "PDF", {{3, "targets/D/PreviewImage/heft " + std::to_string(n) + ".pdf"}, {12, "Heft " + std::to_string(n)}}));
        // Files and tables have to be in place before Open, because opening is what fills the
        // list.
        Rebuild({TargetRow("D", "3001000")}, content);
        Open("D");
    }
    // Returns the y of each child of the list in child order and checks on the way that it sits at
    // x -717. The spacer after the last row is a child too, so three documents give four values.
    // EXPECT is used since ASSERT cannot stand in a function that returns a value.
    std::vector<float> RowHeights() {
        std::vector<float> ys;
        for (const ElementPtr& child : E("PDFListContent").children()) {
            EXPECT_FLOAT_EQ(child->localPosition().x, -717);
            ys.push_back(child->localPosition().y);
        }
        return ys;
    }
};

TEST_F(ViewerText, PdfRowsWithTextStartBelowTheIntroduction) {
    OpenPdfTarget(3, "Drei Dokumente zur Zunft.");
    EXPECT_TRUE(modal->DocumentPDF);
    EXPECT_TRUE(Active("PDFPanel"));
    EXPECT_FALSE(Active("TextPanel"));
    EXPECT_TRUE(Active("PDFDescriptionScroll"));
    // The introduction is shown with five line breaks appended to the file's text.
    EXPECT_EQ(C<Text>("PDFTextDescription").text, "Drei Dokumente zur Zunft.\n\n\n\n\n");
    // With an introduction the first row starts at -90 and each next one lies 348 lower: -90,
    // -438, -786, and -1134 for the spacer.
    EXPECT_EQ(RowHeights(), (std::vector<float>{-90, -438, -786, -1134}));
    EXPECT_EQ(modal->countPDFObject, 3);
    // 3 at the top, 3 rows of 348 and 351 at the end: 3 + 1044 + 351 = 1398.
    EXPECT_FLOAT_EQ(E("PDFListContent").rt.sizeDelta.y, 1398);
    // With text present the scrollbar's top edge is lowered by 90, the same distance at which the
    // rows begin.
    EXPECT_EQ(E("PDFListScrollbar").rt.offsetMin(), (Vec2{1425, 0}));
    EXPECT_EQ(E("PDFListScrollbar").rt.offsetMax(), (Vec2{-5, -90}));
    Element* first = E("PDFListContent").GetChild(0);
    EXPECT_EQ(first->Find("PDFThumbnailTitle")->GetComponent<Text>()->text, "Heft 1");
    EXPECT_EQ(first->GetComponent<PDFPanelPrefab>() != nullptr, true);
}

TEST_F(ViewerText, PdfRowsWithoutTextStartAtTheTop) {
    // Blanks alone count as no text: the introduction's area stays hidden and the placeholder
    // sentence is shown instead.
    OpenPdfTarget(3, "   ");
    EXPECT_FALSE(Active("PDFDescriptionScroll"));
    EXPECT_EQ(C<Text>("TextDescriptionPreview").text, "Die Textinhalte erscheinen demnächst.");
    // The pitch is still 348, but the rows begin at -3 instead of -90, so all four positions move
    // up by 87.
    EXPECT_EQ(RowHeights(), (std::vector<float>{-3, -351, -699, -1047}));
}

TEST_F(ViewerText, PdfTargetWithoutDocumentsHasNoRowsAndNoSpacer) {
    // Zero documents is the edge case of the list: no child is made, not even the spacer, while
    // the content keeps its fixed share of 3 + 351 = 354.
    OpenPdfTarget(0, "Bald mehr.");
    EXPECT_TRUE(RowHeights().empty());
    EXPECT_FLOAT_EQ(E("PDFListContent").rt.sizeDelta.y, 354);
}

TEST_F(ViewerText, FiftyDocumentsAllGetARowAndTheListGrows) {
    OpenPdfTarget(50, "Viele.");
    // Fifty rows and the spacer. The height follows the same sum as for three documents, 3 + 17400
    // + 351 = 17754.
    EXPECT_EQ(E("PDFListContent").ChildCount(), 51);
    EXPECT_FLOAT_EQ(E("PDFListContent").rt.sizeDelta.y, 3 + 50 * 348 + 351);
}

TEST_F(ViewerText, ADocumentRowOpensItsServerAddressEncoded) {
    OpenPdfTarget(1, "Eins.");
    Element* row = E("PDFListContent").GetChild(0);
    auto* pdf = row->GetComponent<PDFPanelPrefab>();
    ASSERT_NE(pdf, nullptr);
    // The row's address is the server's root plus the record's path, with the blank turned into
    // %20 and the slashes left as they are.
    EXPECT_EQ(pdf->PDFURL, modal->urlServerSite + "targets/D/PreviewImage/heft%201.pdf");
    pdf->PDFButton->onClick.Invoke();
    // The size is asserted first, because indexing an empty list on the next line would be
    // undefined.
    ASSERT_EQ(web.opened.size(), 1u);
    EXPECT_EQ(web.opened[0], pdf->PDFURL);
}

TEST_F(ViewerText, ReopeningReplacesTheRows) {
    OpenPdfTarget(3, "Drei.");
    // Closes the viewer and opens the same target again. The list must hold 4 children, three rows
    // and a spacer; had the second opening added to the first, there would be 8.
    modal->CloseContentNoActivCamera();
    Open("D");
    Frames(1);
    EXPECT_EQ(E("PDFListContent").ChildCount(), 4);
}

TEST_F(ViewerText, TextButtonShowsTheTextPanelAgain) {
    PutRoomFile("targets/T.jpg", "800 600");
    PutRoomFile("targets/T/PreviewImage/T.dat", "Text.");
    Rebuild({TargetRow("T", "1101000")}, {Record("T", "TARGET", {{7, "T"}})});
    Open("T");
    // The target opens with the text panel hidden, so finding it active below is the effect of the
    // tap.
    EXPECT_FALSE(Active("TextPanel"));
    Tap("Textbutton");
    EXPECT_TRUE(Active("AllPreviewPanel"));
    EXPECT_TRUE(Active("TextPanel"));
    EXPECT_TRUE(Active("TextbuttonActive"));
    EXPECT_FALSE(Active("AllVideoPanel"));
    EXPECT_EQ(E("TextDescriptionPreview").rt.anchoredPosition, (Vec2{21.919f, 0}));
}

TEST_F(ViewerText, PortraitPictureTakesItsBottomEdgeAndTheTextFollows) {
    // 600 by 800 is higher than wide, which selects the portrait fitting with the bottom edge at
    // 1300.
    PutRoomFile("targets/P.jpg", "600 800");
    PutRoomFile("targets/P/PreviewImage/P.dat", "Hochformat.");
    Rebuild({TargetRow("P", "3001000")}, {Record("P", "TARGET", {{7, "P"}})});
    Open("P");
    EXPECT_FLOAT_EQ(E("AllPreviewPanel").rt.offsetMin().y, 1300);
    // The text panel's top edge is measured from the picture panel's resulting height plus 200, so
    // the picture has to be fitted first.
    EXPECT_FLOAT_EQ(E("TextPanel").rt.offsetMax().y, -(E("AllPreviewPanel").rect().height + 200));
}

// Calls the fitting directly for one kind after another, without opening a target. The description
// panels begin 200 beyond the height of the panel above them, whatever that height turned out to
// be.
TEST_F(ViewerText, FittingTheOtherKinds) {
    modal->fixResponseContent("VIDEO");
    EXPECT_FLOAT_EQ(E("AllVideoPanel").rt.offsetMin().y, 1494);
    EXPECT_FLOAT_EQ(E("VideoPanel").rt.offsetMin().y, 90);
    EXPECT_FLOAT_EQ(E("VideoDescriptionPanel").rt.offsetMax().y, -(E("AllVideoPanel").rect().height + 200));
    EXPECT_TRUE(Logged("resp 3"));

    // Enlarged beforehand, so that the scale of 1 afterwards shows that fitting the gallery resets
    // a zoomed picture.
    E("ArtworkImage").rt.localScale = {2, 2, 2};
    modal->fixResponseContent("GALLERY");
    EXPECT_EQ(E("ArtworkImage").rt.localScale, (Vec3{1, 1, 1}));
    EXPECT_FLOAT_EQ(E("GalleryPanel").rt.offsetMin().y, 90);
    EXPECT_FLOAT_EQ(E("GalleryDescriptionPanel").rt.offsetMax().y, -(E("AllGalleryPanel").rect().height + 200));

    modal->fixResponseContent("AUDIO");
    EXPECT_FLOAT_EQ(E("AudioDescriptionPanel").rt.offsetMax().y, -(E("AllAudioPanel").rect().height + 200));

    // A copy, not a reference; a reference would follow the change and the comparison for
    // "PICTURE" would hold in any case.
    const RectTransform before = E("AllPreviewPanel").rt;
    modal->fixResponseContent("PICTURE");
    EXPECT_EQ(E("AllPreviewPanel").rt.offsetMin(), before.offsetMin());
}

TEST_F(ViewerText, ThreeDVideoHidesTheFlatControls) {
    modal->fixResponseContentVideo3D();
    EXPECT_TRUE(modal->VideoContent3DFlag);
    EXPECT_FALSE(Active("OneVideoDescription"));
    EXPECT_FALSE(Active("VideoDescriptionPanel"));
    EXPECT_FALSE(Active("FullScreenVideoButton"));
}

// One description area with a text height and what opening it must give. The single audio
// description opens to the text's height up to 1110: 1111 opens to 1110 and scrolls. The audio
// panel's summary adds 32 and stops at the panel's 400: 368 + 32 = 400 just fits, 369 + 32 = 401
// is capped and scrolls.
struct CapCase {
    const char* name;
    const char* area;     // the scroll area
    const char* text;     // its text
    float textHeight;
    // Given as a positive height; the test expects the area's lower edge at minus this value.
    float openHeight;
    bool scrolls;
};

// GoogleTest finds this by the argument's type and prints the case's name in its messages instead
// of the struct's bytes.
void PrintTo(const CapCase& c, std::ostream* os) { *os << c.name; }

class ViewerDescriptions : public ViewerTest, public ::testing::WithParamInterface<CapCase> {};

// Picks the toggle that belongs to the scroll area. The same call opens and closes, so the state
// before it decides what it does; a name not listed here changes nothing.
void Toggle(ModalWindow& m, const std::string& area) {
    if (area == "OneAudioDescription") m.ChangeStateLengthOfEachAudioDescPanel();
    else if (area == "OneVideoDescription") m.ChangeStateLengthOfIchVideoDescription();
    else if (area == "VideoBriefDescriptionC9") m.ChangeStateLengthOfVideoDescriptionPanel();
    else if (area == "AudioBriefDescriptionC9") m.ChangeStateLengthOfAudioDescriptionPanel();
    else if (area == "PDFDescriptionScroll") m.ChangeStateLengthOfPDFDescriptionPanel();
}

TEST_P(ViewerDescriptions, OpenToTheTextCappedAndCloseAgain) {
    const CapCase& c = GetParam();
    // The text's height is set by hand, which puts it exactly at or one unit over the cap
    // regardless of fonts and line breaks.
    E(c.text).rt.sizeDelta.y = c.textHeight;
    auto& area = C<ScrollRect>(c.area);
    const float collapsedEdge = E(c.area).rt.offsetMin().y;
    Toggle(*modal, c.area);
    // The audio panel's height comes out of its edges in the safe area, to a few ten-thousandths.
    EXPECT_NEAR(E(c.area).rt.offsetMin().y, -c.openHeight, 1e-3);
    // Scrolling and the scrollbar go together. The single video description scrolls even at a
    // height of 100, where the text fits.
    EXPECT_EQ(area.enabled, c.scrolls);
    EXPECT_EQ(area.verticalScrollbar->element().activeSelf(), c.scrolls);
    Toggle(*modal, c.area);
    EXPECT_FALSE(area.enabled);
    EXPECT_FALSE(area.verticalScrollbar->element().activeSelf());
    // The two single descriptions collapse to an edge of 0, the panels' summaries to -90.1; the
    // name's beginning tells them apart.
    EXPECT_FLOAT_EQ(E(c.area).rt.offsetMin().y, std::string(c.area).starts_with("One") ? 0 : -90.1f);
    (void)collapsedEdge;
}

// The panels' heights in the scene: VideoDescriptionPanel, AudioDescriptionPanel 400 high; the
// PDF panel takes what the picture leaves.
INSTANTIATE_TEST_SUITE_P(
    Caps, ViewerDescriptions,
    ::testing::Values(CapCase{"EachAudioAtTheCap", "OneAudioDescription", "DescriptionOfEachAudio", 1110, 1110, false},
                      CapCase{"EachAudioJustOver", "OneAudioDescription", "DescriptionOfEachAudio", 1111, 1110, true},
                      CapCase{"EachVideoShortStillScrolls", "OneVideoDescription", "DescriptionOfIchVideo", 100, 100, true},
                      CapCase{"EachVideoLongCapped", "OneVideoDescription", "DescriptionOfIchVideo", 1500, 1110, true},
                      CapCase{"AudioPanelAtTheCap", "AudioBriefDescriptionC9", "AudioTextDescription", 400 - 32, 400, false},
                      CapCase{"AudioPanelJustOver", "AudioBriefDescriptionC9", "AudioTextDescription", 400 - 31, 400, true},
                      CapCase{"AudioPanelShort", "AudioBriefDescriptionC9", "AudioTextDescription", 100, 132, false}),
    [](const ::testing::TestParamInfo<CapCase>& info) { return std::string(info.param.name); });

TEST_F(ViewerText, PdfIntroductionCapsAtThePanelAndTurnsItsArrow) {
    OpenPdfTarget(2, "Eine lange Einführung.");
    Frames(1);
    // Read from the scene, because the cap for this introduction is the panel's own height.
    const float panel = E("PDFPanel").rect().height;
    // With the margin of 32 the text fills the panel exactly, which is the last height that does
    // not scroll.
    E("PDFTextDescription").rt.sizeDelta.y = panel - 32;
    Tap("PDFDescButton");
    EXPECT_FLOAT_EQ(E("PDFDescriptionScroll").rt.offsetMin().y, -panel);
    EXPECT_FALSE(C<ScrollRect>("PDFDescriptionScroll").enabled);
    EXPECT_TRUE(C<Animator>("PDFDescButtonImage").GetBool("open"));
    EXPECT_FLOAT_EQ(E("PDFDescButtonImage").localEulerAngles().z, 180);
    EXPECT_TRUE(modal->DescPDFFlag);
    Tap("PDFDescButton");
    EXPECT_FLOAT_EQ(E("PDFDescriptionScroll").rt.offsetMin().y, -90.1f);
    EXPECT_FALSE(C<Animator>("PDFDescButtonImage").GetBool("open"));
    EXPECT_FLOAT_EQ(E("PDFDescButtonImage").localEulerAngles().z, 0);
    // One unit more than before. The second tap has collapsed the area, so the next toggle opens
    // it again, now over the cap and with scrolling.
    E("PDFTextDescription").rt.sizeDelta.y = panel - 31;
    modal->ChangeStateLengthOfPDFDescriptionPanel();
    EXPECT_TRUE(C<ScrollRect>("PDFDescriptionScroll").enabled);
    EXPECT_TRUE(Active("PDFDescriptionScrollbar"));
}

// The screen's ratio picks the limit, and 42 is added to the text's height. Above 1.8, as at 2880
// / 1440 = 2, up to 1886 is opened in full: 1500 + 42 = 1542. One more, 1845 + 42 = 1887, drops to
// 1768 and scrolls. Below 1.8 the limit is 1380 and the capped height 1302.
struct CategoryCase {
    const char* name;
    int screenHeight;  // at width 1440
    float textHeight;
    float openHeight;
    bool scrolls;
};

TEST_F(ViewerTest, CategoryDescriptionCapDependsOnTheScreenRatio) {
    for (const CategoryCase& c : {CategoryCase{"TallOver", 2880, 1886 - 41, 1768, true},
                                  CategoryCase{"TallAt", 2880, 1886 - 42, 1886, false},
                                  CategoryCase{"TallBetween", 2880, 1500, 1542, false},
                                  CategoryCase{"ShortOver", 2560, 1380 - 41, 1302, true},
                                  CategoryCase{"ShortAt", 2560, 1380 - 42, 1380, false},
                                  // Exactly 1.8 is neither above nor below.
                                  CategoryCase{"RatioOneEight", 2592, 2000, 2042, false}}) {
        SCOPED_TRACE(c.name);
        scene->screen().height = c.screenHeight;
        // Makes sure the first toggle opens, whatever state the previous case ended in.
        modal->DescOfCategoryPanelFlag = false;
        E("CategoryTextDescription").rt.sizeDelta.y = c.textHeight;
        modal->ChangeStateLengthOfIchCategoryDescription();
        EXPECT_FLOAT_EQ(E("CategoryShortDescription").rt.sizeDelta.y, c.openHeight);
        EXPECT_EQ(C<ScrollRect>("CategoryShortDescription").enabled, c.scrolls);
        modal->ChangeStateLengthOfIchCategoryDescription();
        EXPECT_FLOAT_EQ(E("CategoryShortDescription").rt.sizeDelta.y, 95.85596f);
    }
}

TEST_F(ViewerTest, CategoryArrowOnlyForALongDescription) {
    // The two heights lie on either side of the threshold: 95 shows no arrow, 96 does. The
    // measured height is stored in both cases.
    for (float h : {95.0f, 96.0f}) {
        E("CategoryTextDescription").rt.sizeDelta.y = h;
        modal->ActivateArrowIchCategoryDescription();
        EXPECT_EQ(Active("DDownButtonCategoryDescButton"), h > 95) << h;
        EXPECT_FLOAT_EQ(modal->NewHeightCategoryPanelDesc, h);
    }
}

// Starts the delayed measuring as a task. After three frames the wait must still be running and
// the stored height unchanged; after eight it must have been taken. The arrow appears from 140 on,
// so 139 stays without one.
TEST_F(ViewerTest, VideoDescriptionArrowAfterItsWaitFromHeight140) {
    for (float h : {139.0f, 140.0f}) {
        E("DescriptionOfIchVideo").rt.sizeDelta.y = h;
        const float before = modal->HeightVideoDesc;
        modal->StartTask(modal->CheckforVideoDescHeight(0.1f));
        Frames(3);
        EXPECT_FLOAT_EQ(modal->HeightVideoDesc, before) << "not before its wait";
        Frames(5);
        EXPECT_FLOAT_EQ(modal->HeightVideoDesc, h);
        EXPECT_EQ(Active("DDownImageDescEachVid"), h >= 140) << h;
    }
}

TEST_F(ViewerTest, ResettingTheSingleDescriptionsCollapsesThem) {
    // Far over the cap of 1110, so opening also switches on scrolling and the scrollbar, and the
    // reset has all of it to undo.
    E("DescriptionOfEachAudio").rt.sizeDelta.y = 2000;
    modal->ChangeStateLengthOfEachAudioDescPanel();
    modal->ResetOneAudioDescription();
    EXPECT_FALSE(modal->DescEachAudioFlag);
    EXPECT_FLOAT_EQ(modal->NewHeightEachAudioDesc, 0);
    EXPECT_FLOAT_EQ(E("OneAudioDescription").rt.offsetMin().y, 0);
    EXPECT_FALSE(C<ScrollRect>("OneAudioDescription").enabled);
    EXPECT_FALSE(Active("ScrollbarAudio"));
}

TEST(ViewerColourCodes, Conversions) {
    EXPECT_EQ(ModalWindow::HexToDec("FF"), 255);
    EXPECT_EQ(ModalWindow::HexToDec("d80202"), 0xD80202);
    EXPECT_EQ(ModalWindow::HexToDec(""), 0);
    // Eight digits fill 32 bits, so the value comes out as the negative number -1 instead of being
    // rejected.
    EXPECT_EQ(ModalWindow::HexToDec("FFFFFFFF"), -1);
    // At least two digits, padded with a zero; longer values such as 1000 are not cut.
    EXPECT_EQ(ModalWindow::DecToHex(10), "0A");
    EXPECT_EQ(ModalWindow::DecToHex(255), "FF");
    EXPECT_EQ(ModalWindow::DecToHex(4096), "1000");
    // Half of 255 is 127.5, and the result is rounded to 128, hex 80; cutting it off would give
    // 7F.
    EXPECT_EQ(ModalWindow::FloatNormalizedToHex(0.5f), "80");
    EXPECT_EQ(ModalWindow::FloatNormalizedToHex(1), "FF");
    EXPECT_EQ(ModalWindow::FloatNormalizedToHex(0), "00");
    EXPECT_FLOAT_EQ(ModalWindow::HexToFloatNormalized("FF"), 1);
    EXPECT_FLOAT_EQ(ModalWindow::HexToFloatNormalized("00"), 0);
}

} // namespace
} // namespace zeko::viewertest
