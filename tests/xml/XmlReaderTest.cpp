/*
 * Tests how CXmlDocument turns bytes into a tree. They cover finding the root, error codes and
 * error offsets, trimming and joining of element text, entity decoding, and how text-mode bytes
 * (byte 26, CR LF, NULs in 10,239-byte pieces) shape what is parsed. Most cases go through
 * LoadText, which loads from memory and flattens the root with TreeText into a compact
 * "name[text](children)" string. Two randomized tests compare LoadBytes and CXmlNode::Parse with
 * the reference reader on text-mode-converted input. A last test checks that the file text is
 * identical whether it comes from bytes, a file or a pipe.
 */
#include "ReferenceReader.h"
#include "TreeText.h"

#include "xml/XmlDocument.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace {

// The outcome of one load from memory, as plain values, so a test can compare the flag, the error
// code and the tree in one step.
struct Loaded {
    bool ok;
    int error;
    std::string tree; // TreeText of the root, or "(none)"
};

// Each call uses a fresh document, so no state carries over from an earlier case.
Loaded LoadText(const std::string& bytes) {
    CXmlDocument doc;
    const bool ok = doc.LoadBytes(bytes.data(), bytes.size());
    return {ok, doc.GetError(), doc.GetRoot() ? TreeText(doc.GetRoot()) : "(none)"};
}

// Each of these texts lacks a start tag that can serve as a root. The load fails with
// kNoRootElement, and no tree is left behind.
TEST(XmlReader, EmptyDeclarationOnlyOrNoTagGivesNoRoot) {
    for (const std::string text : {"", "<?xml version=\"1.0\"?>", "plain text", "a > b"}) {
        const Loaded loaded = LoadText(text);
        EXPECT_FALSE(loaded.ok) << text;
        EXPECT_EQ(loaded.error, CXmlDocument::kNoRootElement) << text;
        EXPECT_EQ(loaded.tree, "(none)") << text;
    }
}

// The error offset is set only for kTagNotClosed and kTagMismatch. A clean load and kNoRootElement
// both leave it at -1.
TEST(XmlReader, ErrorOffsetIsWhereReadingStoppedAndOnlyForTagErrors) {
    CXmlDocument doc;
    struct Case {
        const char* text;
        int32_t error;
        int32_t offset;
    };
    // In "<A><B" the offset is 3, where the unclosed "<B" begins. In "<A><B></A>" it is 6, where
    // the end tag "</A>" that does not match B begins.
    const Case cases[] = {
        {"<A><B>1</B></A>", CXmlDocument::kNoError, -1},
        {"<A><B", CXmlDocument::kTagNotClosed, 3},
        {"<A>x<!-- y", CXmlDocument::kTagNotClosed, 4},
        // The innermost element left open, not the outer one that fails
        // after it.
        {"<A><B><C>1</C>", CXmlDocument::kTagMismatch, 3},
        {"<A><B></A>", CXmlDocument::kTagMismatch, 6},
        {"plain text", CXmlDocument::kNoRootElement, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.error == CXmlDocument::kNoError, doc.LoadBytes(c.text, std::strlen(c.text)));
        EXPECT_EQ(c.error, doc.GetError());
        EXPECT_EQ(c.offset, doc.GetErrorOffset());
    }
    // A later load or a new tree forgets the position.
    ASSERT_FALSE(doc.LoadBytes("<A><B", 5));
    // A failed open also resets the offset left by the previous tag error, even though that load
    // failed as well.
    EXPECT_FALSE(doc.Load("/nonexistent/quillmar/file.xml"));
    EXPECT_EQ(-1, doc.GetErrorOffset());
    ASSERT_FALSE(doc.LoadBytes("<A><B", 5));
    // New() starts an empty tree and drops the offset in the same way.
    doc.New();
    EXPECT_EQ(-1, doc.GetErrorOffset());
}

// A failed open does not keep the previously loaded tree: GetRoot becomes null.
TEST(XmlReader, MissingFileGivesCannotOpenAndDropsTheTree) {
    CXmlDocument doc;
    ASSERT_TRUE(doc.LoadBytes("<A>1</A>", 8));
    ASSERT_NE(doc.GetRoot(), nullptr);
    EXPECT_FALSE(doc.Load("/nonexistent/quillmar/file.xml"));
    EXPECT_EQ(doc.GetError(), CXmlDocument::kCannotOpen);
    EXPECT_EQ(doc.GetRoot(), nullptr);
}

// A directory opens with no error on some platforms, so the reader must reject it itself.
TEST(XmlReader, DirectoryGivesCannotOpen) {
    CXmlDocument doc;
    EXPECT_FALSE(doc.Load(std::filesystem::temp_directory_path().string().c_str()));
    EXPECT_EQ(doc.GetError(), CXmlDocument::kCannotOpen);
}

TEST(XmlReader, ReadsAFileFromDisk) {
    const auto path = std::filesystem::temp_directory_path() / "quillmar-reader-test.xml";
    {
        std::ofstream out(path, std::ios::binary);
        // The file uses CR LF line ends. They are joined in the file text, so the whitespace-only
        // text of RATEFILE trims to empty.
        out << "<?xml version=\"1.0\"?>\r\n<RATEFILE>\r\n  <HEADER>7</HEADER>\r\n</RATEFILE>\r\n";
    }
    CXmlDocument doc;
    EXPECT_TRUE(doc.Load(path.string().c_str()));
    EXPECT_EQ(TreeText(doc.GetRoot()), "RATEFILE[](HEADER[7])");
    std::filesystem::remove(path);
}

// Processing instructions and loose text before the first real tag are passed over while the root
// is sought.
TEST(XmlReader, DeclarationsAndTextBeforeTheRootAreSkipped) {
    EXPECT_EQ(LoadText("<?xml version=\"1.0\"?>\n\nnoise <R>x</R>").tree, "R[x]");
    EXPECT_EQ(LoadText("<?a?><?b?><R></R>").tree, "R[]");
}

// A comment before the root is taken as the root element. R's end tag then does not match it, but
// the partial tree is still kept.
TEST(XmlReader, CommentOrDoctypeBeforeTheRootBecomesTheRoot) {
    const Loaded loaded = LoadText("<!-- c --><R>x</R>");
    EXPECT_EQ(loaded.error, CXmlDocument::kTagMismatch);
    ASSERT_NE(loaded.tree, "(none)");
}

TEST(XmlReader, NestedElementsAndTexts) {
    EXPECT_EQ(LoadText("<RATEFILE>\r\n\t <HEADER>7</HEADER>\r\n</RATEFILE>").tree,
              "RATEFILE[](HEADER[7])");
    EXPECT_EQ(LoadText("<A>x<B>y</B>z</A>").tree, "A[xz](B[y])");
    // A CR LF pair and a lone CR are both dropped from element text, as shown by "ab" in both
    // cases.
    EXPECT_EQ(LoadText("<A>a\r\nb</A>").tree, "A[ab]");
    EXPECT_EQ(LoadText("<A>a\rb</A>").tree, "A[ab]");
    // Leading and trailing spaces and tabs are trimmed from text.
    EXPECT_EQ(LoadText("<A>  padded\t</A>").tree, "A[padded]");
}

TEST(XmlReader, EntitiesAreDecodedAsTheyComplete) {
    EXPECT_EQ(LoadText("<A>&lt;</A>").tree, "A[<]");
    EXPECT_EQ(LoadText("<A>&gt;</A>").tree, "A[>]");
    EXPECT_EQ(LoadText("<A>AT&amp;T</A>").tree, "A[AT&T]");
    // Decoding runs on the text gathered so far. "&amp;" becomes "&", and the following "lt;" then
    // completes "&lt;", which decodes to "<".
    EXPECT_EQ(LoadText("<A>&amp;lt;</A>").tree, "A[<]");
    // Only &lt;, &gt; and &amp; are decoded. &quot; and numeric references stay as written.
    EXPECT_EQ(LoadText("<A>&quot;x&#65;</A>").tree, "A[&quot;x&#65;]");
    // A lone ">" inside text is kept as an ordinary character.
    EXPECT_EQ(LoadText("<A>a>b</A>").tree, "A[a>b]");
    // Decoding works on the text gathered so far, across a child.
    EXPECT_EQ(LoadText("<A>&a<B></B>mp;</A>").tree, "A[&](B[])");
}

// Start and end tags are matched case-sensitively, so </a> does not close <A>.
TEST(XmlReader, EndTagInOtherCaseIsAMismatch) {
    const Loaded loaded = LoadText("<A>x</a>");
    EXPECT_FALSE(loaded.ok);
    EXPECT_EQ(loaded.error, CXmlDocument::kTagMismatch);
}

TEST(XmlReader, AttributesBecomePartOfTheName) {
    // Everything between the angle brackets is the element's name. The end tag therefore has to
    // repeat the attributes exactly.
    const Loaded loaded = LoadText("<A id=\"1\">x</A id=\"1\">");
    EXPECT_TRUE(loaded.ok);
    EXPECT_EQ(loaded.tree, "A id=\"1\"[x]");
    EXPECT_EQ(LoadText("<A id=\"1\">x</A>").error, CXmlDocument::kTagMismatch);
    // <E/> is not closed by its own slash, so R's end tag meets an element that is still open.
    EXPECT_EQ(LoadText("<R><E/></R>").error, CXmlDocument::kTagMismatch);
}

// Both an open comment and a tag cut off by the end of input give kTagNotClosed.
TEST(XmlReader, UnclosedConstructsGiveTagNotClosed) {
    EXPECT_EQ(LoadText("<A><!-- never closed").error, CXmlDocument::kTagNotClosed);
    EXPECT_EQ(LoadText("<A>x<B").error, CXmlDocument::kTagNotClosed);
}

// A "<" that arrives inside an unfinished tag starts a new tag, and the unfinished "<B" is
// discarded.
TEST(XmlReader, InterruptedTagIsDropped) {
    const Loaded loaded = LoadText("<A><B<C>x</C></A>");
    EXPECT_TRUE(loaded.ok);
    EXPECT_EQ(loaded.tree, "A[](C[x])");
}

// Reading stops once the root closes. A second element and trailing garbage neither change the
// tree nor cause an error.
TEST(XmlReader, AnythingAfterTheRootIsIgnored) {
    EXPECT_TRUE(LoadText("<A>x</A><B>y</B> trailing <<<").ok);
    EXPECT_EQ(LoadText("<A>x</A><B>y</B>").tree, "A[x]");
}

TEST(XmlReader, TextModeBytes) {
    // Byte 26 ends the text, so "<B>" after it is never seen. When it comes before </A>, the
    // element is left unclosed and the load fails.
    EXPECT_EQ(LoadText(std::string("<A>x</A>\x1a<B>", 12)).tree, "A[x]");
    EXPECT_EQ(LoadText(std::string("<A>x\x1a</A>", 9)).error, CXmlDocument::kTagMismatch);
    // A NUL ends its 10,239-byte piece; the next piece goes on.
    std::string bytes = "<A>x";
    // The NUL is at index 4, and 'z's pad the piece to 10,239 bytes. Everything from the NUL to
    // the piece's end is dropped, and "y</A>" starts the next piece.
    bytes += '\0';
    bytes += std::string(10239 - bytes.size(), 'z');
    bytes += "y</A>";
    EXPECT_EQ(LoadText(bytes).tree, "A[xy]");
}

TEST(XmlReader, EmptyTagGetsAnEmptyName) {
    const Loaded loaded = LoadText("<A><></></A>");
    EXPECT_TRUE(loaded.ok);
    EXPECT_EQ(loaded.tree, "A[]([])");
    // Without its end tag the file still fails as before, at once.
    std::string many;
    // 50,000 nested "<>" tags, none closed, still fail quickly with a mismatch instead of
    // exhausting the stack or running long.
    for (int i = 0; i < 50000; ++i) {
        many += "<>";
    }
    EXPECT_EQ(LoadText(many).error, CXmlDocument::kTagMismatch);
}

TEST(XmlReader, ParseReportsTheEndTagPosition) {
    CXmlString text("xx<A>t<B>u</B></A>yy");
    CXmlNode node;
    int32_t pos = 2;
    int32_t error = 0;
    // Parsing starts at index 2, the "<" of <A>. The result and pos are both 17, the ">" of
    // "</A>".
    EXPECT_EQ(node.Parse(text, pos, error), 17);
    EXPECT_EQ(pos, 17);
    EXPECT_EQ(error, 0);
    CXmlString broken("<A><B>");
    CXmlNode other;
    pos = 0;
    // When input ends with elements still open, Parse returns the text length and sets error to 1.
    EXPECT_EQ(other.Parse(broken, pos, error), broken.GetLength());
    EXPECT_EQ(error, 1);
}

TEST(XmlReader, ChildKeysComeFromTheTag) {
    CXmlDocument doc;
    // The child's key is its tag name trimmed and in lower case. FindChild with "PLAN" still finds
    // it.
    ASSERT_TRUE(doc.LoadBytes("<R>< Plan ></ Plan ></R>", 24));
    EXPECT_TRUE(doc.GetRoot()->GetChildKey(0).Equals("plan"));
    EXPECT_NE(doc.GetRoot()->FindChild("PLAN", 0), nullptr);
}

// Random texts, biased towards tags, compared with the reference reader:
// the same tree, keys, error code and end position.
std::string RandomText(std::mt19937& rng) {
    // Fragments chosen to hit tag, comment, entity and line-end edge cases, including malformed
    // ones.
    static const std::vector<std::string> pieces = {
        "<A>", "</A>",  "<B>",    "</B>",  "<a>",  "</a>", "<!-- c -->", "<!x",   "<?p?>",
        "<",   ">",     "</",     "&amp;", "&lt;", "&gt;", "&",          ";",     "amp;",
        "lt;", " ",     "\t",     "\r\n",  "\n",   "\r",   "t",          "xy",    "<>",
        "</>", "<C d>", "</C d>", "!",     "?",    "/",    "< A >",      "</ A >"};
    std::uniform_int_distribution<size_t> pick(0, pieces.size() - 1);
    // The count may be 0, so the empty text is tested too.
    std::uniform_int_distribution<int> count(0, 32);
    std::string text;
    const int n = count(rng);
    for (int i = 0; i < n; ++i) {
        text += pieces[pick(rng)];
    }
    return text;
}

std::string ReferenceTreeText(const reference::Node& node) {
    std::string out = node.name + "[" + node.text + "]";
    if (!node.children.empty()) {
        out += "(";
        for (size_t i = 0; i < node.children.size(); ++i) {
            out +=
                (i ? "," : "") + node.children[i]->key + "=" + ReferenceTreeText(*node.children[i]);
        }
        out += ")";
    }
    return out;
}

TEST(XmlReader, MatchesTheReferenceReaderOnRandomTexts) {
    // A fixed seed makes every run repeat the same texts, so a failure can be reproduced from the
    // printed raw text.
    std::mt19937 rng(20031209);
    for (int round = 0; round < 30000; ++round) {
        const std::string raw = RandomText(rng);
        CXmlDocument doc;
        const bool ok = doc.LoadBytes(raw.data(), raw.size());
        // The reference reader receives the same text-mode-converted text that the document builds
        // from the raw bytes.
        reference::Reader reader(reference::FileText(raw));
        const reference::Result expected = reader.Load();
        ASSERT_EQ(ok, expected.ok) << raw;
        ASSERT_EQ(doc.GetError(), expected.error) << raw;
        ASSERT_EQ(doc.GetRoot() != nullptr, expected.root != nullptr) << raw;
        if (expected.root) {
            // KeyedTreeText also includes each child's key, so differences in key derivation are
            // caught.
            ASSERT_EQ(KeyedTreeText(doc.GetRoot()), ReferenceTreeText(*expected.root)) << raw;
        }
    }
}

TEST(XmlReader, ParseMatchesTheReferenceFromAnyStart) {
    std::mt19937 rng(7);
    for (int round = 0; round < 10000; ++round) {
        // The start position is drawn from the converted text, which is what Parse sees.
        const std::string raw = reference::FileText(RandomText(rng));
        // An empty text would make the modulo below divide by zero.
        if (raw.empty()) {
            continue;
        }
        // A random start exercises Parse from inside tags, text and comments, not only from a "<".
        const long start = static_cast<long>(rng() % raw.size());
        CXmlString text(raw.c_str());
        CXmlNode node;
        int32_t pos = static_cast<int32_t>(start);
        int32_t error = 0;
        const int32_t result = node.Parse(text, pos, error);
        reference::Reader reader(raw);
        reference::Node expected;
        long expectedPos = start;
        int expectedError = 0;
        const long expectedResult = reader.Parse(expected, expectedPos, expectedError);
        ASSERT_EQ(result, expectedResult) << raw << " from " << start;
        ASSERT_EQ(pos, expectedPos) << raw << " from " << start;
        ASSERT_EQ(error, expectedError) << raw << " from " << start;
        ASSERT_EQ(KeyedTreeText(&node), ReferenceTreeText(expected)) << raw;
    }
}

#ifndef _WIN32
// The text of a file read through a pipe, whose size is not known up front.
std::string PipedFileText(const std::string& raw) {
    // A FIFO reports no size, so the reader must take its path for streams of unknown length.
    const std::string path = ::testing::TempDir() + "quillmar-file-text-pipe";
    std::remove(path.c_str());
    if (mkfifo(path.c_str(), 0600) != 0) {
        ADD_FAILURE() << "mkfifo " << path;
        return {};
    }
    // Opening a FIFO blocks until both ends are open, so the writer runs on its own thread while
    // Load opens the reading end.
    std::thread writer([&] {
        std::ofstream pipe(path, std::ios::binary);
        pipe.write(raw.data(), static_cast<std::streamsize>(raw.size()));
    });
    CXmlDocument doc;
    // The load result is ignored here. Only the file text built from the stream is compared.
    doc.Load(path.c_str());
    writer.join();
    std::remove(path.c_str());
    return std::string(BytesOf(doc.GetFileText()));
}
#endif

} // namespace

// The text mode rules on the edges of the file read, through a file, a pipe
// and bytes in memory: CR LF pairs, lone CRs and a CR before the end, NULs at
// and around the 10,239-byte piece boundaries, CRs at the end of a chunk of
// the read, random bytes made of those, and long random streams that make a
// pipe's text outgrow its first block.
TEST(XmlReader, FileTextMatchesTheReferenceOnTextModeEdges) {
    // 10,238 bytes plus one more fill exactly one 10,239-byte piece. For example, "\0" + piece
    // fills the first piece, which keeps nothing, and "q\0r" in the next piece keeps "q".
    const std::string piece(10238, 'p');
    std::vector<std::string> cases = {
        "",
        "\r",
        "a\r",
        "\r\r\n\r",
        "a\rb\r\nc\n\r\r",
        std::string("x\r\x1a\r\n", 5),
        std::string("\0", 1) + piece + "q\0r",
        piece + std::string("\0", 1) + "next",
        piece + "\r\n" + std::string("\0", 1) + "z",
        piece + "s" + std::string("\0\0", 2) + piece + "t",
        // A CR as the last byte of a 256 KB chunk of the read, before an LF,
        // a CR and a byte 26.
        std::string(262143, 'c') + "\r\nd",
        std::string(262143, 'c') + "\r\r\ne",
        std::string(262143, 'c') + std::string("\r\x1a\n", 3),
        std::string(262142, 'c') + "\r\r" + std::string(262143, 'f') + "\r",
    };
    // A fixed seed keeps the random cases the same on every run.
    std::mt19937 rng(26);
    const std::string alphabet("ab\r\n\0\x1a", 6);
    for (int round = 0; round < 200; ++round) {
        std::string raw;
        const size_t length = rng() % 30000;
        for (size_t i = 0; i < length; ++i) {
            // Mostly letters, so that NULs fall into many pieces.
            raw += rng() % 64 ? alphabet[rng() % 4] : alphabet[rng() % 6];
        }
        cases.push_back(raw);
    }
    for (int round = 0; round < 4; ++round) {
        std::string raw;
        for (size_t i = 0; i < 700000; ++i) {
            // NULs rare enough to leave most pieces partly kept.
            raw += rng() % 4096 ? alphabet[rng() % 4] : alphabet[4];
        }
        cases.push_back(raw);
    }
    const std::string path = ::testing::TempDir() + "quillmar-file-text-edges.xml";
    for (const std::string& raw : cases) {
        const std::string expected = reference::FileText(raw);
        CXmlDocument fromBytes;
        fromBytes.LoadBytes(raw.data(), raw.size());
        // Each source must produce exactly the reference file text. Bytes in memory go through a
        // different path from a file read chunk by chunk.
        ASSERT_EQ(std::string(BytesOf(fromBytes.GetFileText())), expected);
        {
            std::ofstream file(path, std::ios::binary);
            file.write(raw.data(), static_cast<std::streamsize>(raw.size()));
        }
        CXmlDocument fromFile;
        fromFile.Load(path.c_str());
        ASSERT_EQ(std::string(BytesOf(fromFile.GetFileText())), expected);
#ifndef _WIN32
        // The pipe path runs only where mkfifo exists.
        ASSERT_EQ(PipedFileText(raw), expected);
#endif
    }
    std::remove(path.c_str());
}
