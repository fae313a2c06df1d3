/*
 * Finds elements in the document's tree by their text, or goes to them by key, for the frame's
 * find dialog and its commands. Find encodes the search text with the codec, then runs FindElement
 * from the tree's selected element. It shows a busy cursor once 250 ms have passed and lets a held
 * Esc cancel the search. GoToKey looks the key up in a CKeyIndex that is built on first use and
 * dropped by OnUpdate on any non-node update. Results are shown by having the tree reveal the
 * element and by setting the status bar's first field.
 */
#include "ui/NodeFinder.h"

#include "document/NodeSearch.h"
#include "document/QuillmarDoc.h"
#include "resources/Resource.h"
#include "resources/StringTable.h"
#include "ui/LeftView.h"
#include "ui/TextCodec.h"

#include <wx/fdrepdlg.h>
#include <wx/frame.h>
#include <wx/statusbr.h>
#include <wx/textdlg.h>
#include <wx/utils.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>

namespace {

// How long a find runs before the busy cursor shows.
constexpr std::chrono::milliseconds kBusyAfter(250);

// Converts a wxString to UTF-8 bytes for the string table.
std::string Utf8(const wxString& text) {
    return std::string(text.utf8_str());
}

wxString Quoted(const wxString& text) {
    return "\"" + text + "\"";
}

// Fills both placeholders of a string-table format. The second defaults to empty for formats that
// use only one.
wxString Text(int id, const wxString& first, const wxString& second = {}) {
    return wxString::FromUTF8(CStringTable::Format(id, {Utf8(first), Utf8(second)}));
}

// Whether Esc is held down, asked of the system at most every few hundredths
// of a second: on X each question is a round trip to the server, and a find
// over a large file polls some two hundred times in a tenth of a second.
class CEscapeProbe {
public:
    // Between asks it answers false at once. A held Esc is therefore seen at the first ask at
    // least 30 ms after the previous one.
    bool operator()() {
        const auto now = std::chrono::steady_clock::now();
        if (now - m_lastAsked < kGap) {
            return false;
        }
        m_lastAsked = now;
#if defined(__WXGTK__) && defined(__UNIX__)
        // Only the X server tells the state of a key other than a modifier.
        if (wxGetDisplayInfo().type != wxDisplayX11) {
            return false;
        }
#endif
        return wxGetKeyState(WXK_ESCAPE);
    }

private:
    static constexpr std::chrono::milliseconds kGap{30};
    std::chrono::steady_clock::time_point m_lastAsked{};
};

} // namespace

// The find data starts with wxFR_DOWN, so the first search runs forward.
CNodeFinder::CNodeFinder(wxFrame& frame, CQuillmarDoc& doc, CLeftView& tree,
                         const CTextCodec& codec)
    : m_frame(frame), m_doc(doc), m_tree(tree), m_codec(codec),
      m_pFindData(std::make_unique<wxFindReplaceData>(wxFR_DOWN)), m_cancelProbe(CEscapeProbe{}) {
    // The find dialog sends its events to its parent frame, so the handlers are bound there.
    m_frame.Bind(wxEVT_FIND, &CNodeFinder::OnFindEvent, this);
    m_frame.Bind(wxEVT_FIND_NEXT, &CNodeFinder::OnFindEvent, this);
    m_frame.Bind(wxEVT_FIND_CLOSE, &CNodeFinder::OnFindClose, this);
    // Registered as a view so that document updates reach OnUpdate and can invalidate the key
    // index.
    doc.AddView(*this);
}

CNodeFinder::~CNodeFinder() {
    m_frame.Unbind(wxEVT_FIND, &CNodeFinder::OnFindEvent, this);
    m_frame.Unbind(wxEVT_FIND_NEXT, &CNodeFinder::OnFindEvent, this);
    m_frame.Unbind(wxEVT_FIND_CLOSE, &CNodeFinder::OnFindClose, this);
    // A dialog still open is destroyed with its owner, so it never outlives the find data it
    // points to.
    if (m_pFindWindow) {
        m_pFindWindow->Destroy();
    }
}

void CNodeFinder::OnUpdate(CView*, CUpdateHint hint) {
    if (!hint.IsNode()) {
        // A node hint leaves the tree structure in place. Any other update may replace the tree,
        // so the index is rebuilt on next use.
        m_pKeyIndex.reset();
    }
}

bool CNodeFinder::CanRead() const {
    // Reading requires a root, a filled tree and node access that is not suspended.
    return m_doc.m_pRootNode && m_tree.IsTreeFilled() && !m_tree.IsNodeAccessSuspended();
}

void CNodeFinder::SetStatus(const wxString& text) {
    if (wxStatusBar* bar = m_frame.GetStatusBar()) {
        bar->SetStatusText(text, 0);
    }
}

void CNodeFinder::NotFound(const wxString& text) {
    SetStatus(Text(IDS_FIND_NOT_FOUND, Quoted(text)));
    wxBell();
}

void CNodeFinder::OpenFindWindow() {
    if (!m_pFindWindow) {
        // The dialog is seeded with the last searched text only when it is created. An open dialog
        // keeps what is typed in it.
        m_pFindData->SetFindString(m_strLastText);
        m_pFindWindow = new wxFindReplaceDialog(&m_frame, m_pFindData.get(),
                                                CStringTable::Get(IDS_FIND_CAPTION),
                                                wxFR_NOMATCHCASE | wxFR_NOWHOLEWORD);
        // Over the detail pane's lower part, clear of the tree and the
        // element shown.
        const wxRect frame = m_frame.GetScreenRect();
        const wxSize size = m_pFindWindow->GetSize();
        // For a frame whose right edge is at 1000 and a dialog 300 wide, x is 676. The max keeps a
        // dialog wider than the frame at the frame's left edge.
        m_pFindWindow->Move(std::max(frame.GetLeft(), frame.GetRight() - size.x - 24),
                            std::max(frame.GetTop(), frame.GetBottom() - size.y - 48));
    }
    m_pFindWindow->Show();
    m_pFindWindow->Raise();
}

void CNodeFinder::OnFindEvent(wxFindDialogEvent& event) {
    Find(event.GetFindString(), (event.GetFlags() & wxFR_DOWN) != 0);
}

void CNodeFinder::OnFindClose(wxFindDialogEvent&) {
    if (m_pFindWindow) {
        // Destroyed on close and recreated on the next open, so the dialog is seeded again from
        // m_strLastText.
        m_pFindWindow->Destroy();
        m_pFindWindow = nullptr;
    }
}

void CNodeFinder::FindAgain(bool forward) {
    // With nothing searched yet there is no text to repeat, so the dialog is opened instead.
    if (m_strLastText.empty()) {
        OpenFindWindow();
        return;
    }
    Find(m_strLastText, forward);
}

bool CNodeFinder::Find(const wxString& text, bool forward) {
    if (text.empty() || !CanRead()) {
        return false;
    }
    // Remembered before encoding, so Find Again repeats even a text the codec refuses.
    m_strLastText = text;
    std::string needle;
    wxString refused;
    if (!m_codec.FromDisplay(text, needle, refused)) {
        // No text of the file can hold these characters.
        SetStatus(Text(IDS_FIND_UNENCODABLE, Quoted(text), Quoted(refused)));
        wxBell();
        return false;
    }
    // The matcher compares in the file's own character set, to which the needle has already been
    // converted.
    const CTextMatcher matcher(needle, m_codec.GetEncoding() == TextEncoding::kUtf8
                                           ? SearchCharset::kUtf8
                                           : SearchCharset::kWindows1252);
    const auto started = std::chrono::steady_clock::now();
    // The optional holds the cursor only once the delay has passed. The cursor is restored when
    // Find returns.
    std::optional<wxBusyCursor> busy;
    const CFindResult result = FindElement(
        m_doc.m_pRootNode, m_tree.GetItemNode(m_tree.GetSelection()), matcher, forward, [&] {
            if (!busy && std::chrono::steady_clock::now() - started > kBusyAfter) {
                busy.emplace();
                SetStatus(Text(IDS_STATUS_FINDING, Quoted(text)));
                // Shown now: the find runs before the next paint.
                if (wxStatusBar* bar = m_frame.GetStatusBar()) {
                    bar->Update();
                }
            }
            // Returns true to go on. With no probe set, the search can never be cancelled.
            return !m_cancelProbe || !m_cancelProbe();
        });
    switch (result.outcome) {
    case FindOutcome::kCancelled:
        SetStatus(CStringTable::Get(IDS_FIND_CANCELLED));
        return false;
    case FindOutcome::kNotFound:
        NotFound(text);
        return false;
    case FindOutcome::kFound:
    case FindOutcome::kFoundAfterWrap:
        break;
    }
    // An element found but not revealed in the tree is reported as not found.
    if (!m_tree.RevealNode(result.pNode)) {
        NotFound(text);
        return false;
    }
    SetStatus(result.outcome == FindOutcome::kFound
                  ? CStringTable::Get(AFX_IDS_IDLEMESSAGE)
                  : CStringTable::Get(forward ? IDS_FIND_WRAPPED_END : IDS_FIND_WRAPPED_START));
    return true;
}

void CNodeFinder::AskAndGoTo() {
    if (!CanRead()) {
        return;
    }
    wxTextEntryDialog dialog(&m_frame, CStringTable::Get(IDS_GOTO_PROMPT),
                             CStringTable::Get(IDS_GOTO_CAPTION));
    if (dialog.ShowModal() == wxID_OK) {
        GoToKey(dialog.GetValue());
    }
}

bool CNodeFinder::GoToKey(const wxString& key) {
    wxString trimmed = key;
    // Whitespace is trimmed from both ends, so a pasted key with spaces still matches.
    trimmed.Trim(true).Trim(false);
    if (trimmed.empty() || !CanRead()) {
        return false;
    }
    std::string bytes;
    wxString refused;
    // A key the file's encoding cannot hold cannot be in the index, so it is reported as not
    // found.
    if (!m_codec.FromDisplay(trimmed, bytes, refused)) {
        NotFound(trimmed);
        return false;
    }
    if (!m_pKeyIndex) {
        // Built lazily on the first go-to after a load or a non-node update, then reused for later
        // keys.
        m_pKeyIndex = std::make_unique<CKeyIndex>(m_doc.m_pRootNode);
    }
    const std::vector<CXmlNode*> found = m_pKeyIndex->Find(bytes);
    if (found.empty()) {
        NotFound(trimmed);
        return false;
    }
    // Going to the same key again goes on to the next element that has it.
    const auto selected =
        std::find(found.begin(), found.end(), m_tree.GetItemNode(m_tree.GetSelection()));
    // For found = {n1, n2, n3}: selection n2 goes to n3, selection n3 wraps to n1, and a selection
    // not in the list goes to n1.
    CXmlNode* target =
        selected == found.end() || selected + 1 == found.end() ? found.front() : *(selected + 1);
    if (!m_tree.RevealNode(target)) {
        NotFound(trimmed);
        return false;
    }
    SetStatus(CStringTable::Get(AFX_IDS_IDLEMESSAGE));
    return true;
}
