// SPDX-License-Identifier: GPL-2.0-or-later
// What a remote page makes of the host's messages: the screen's colour
// indices, the shown colours and the cursor, rendered as the page shows them.
// Tests, the fuzzing client and the measurements decode with it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

class RemotePicture {
public:
    RemotePicture();
    // Applies one message of records; false (and the picture unchanged from
    // the first bad record on) when a record is malformed.
    bool Apply(const std::string& message);
    // The picture as 640 * 480 ARGB values, the cursor on top.
    std::vector<uint32_t> Render() const;
    // A hello record has come (the page has its whole frame).
    bool HasHello() const { return hello_; }
    // The speaker records seen so far: milliseconds and frequency, in order.
    const std::vector<std::pair<uint32_t, unsigned>>& Speaker() const { return speaker_; }
    // The rows the last message changed, counted.
    int RowsLastChanged() const { return rowsChanged_; }
    // Messages that held a record of the screen or the speaker.
    int Updates() const { return updates_; }

    // Beside the picture: the page's admission, the list of pages and whose turn.
    struct ListedPage {
        int page = 0, seat = 0;
        bool connected = false, watcher = false;
        std::string name;
    };
    int Page() const { return page_; }          // this page's number, 0 before the admission
    int Role() const { return role_; }          // RolePlayer or RoleWatcher
    const std::vector<ListedPage>& Pages() const { return pages_; }
    int Awaited() const { return awaited_; }     // -1 before any turn record
    const std::vector<std::pair<std::string, bool>>& Players() const { return players_; }  // name, human

private:
    std::vector<uint8_t> indices_;
    uint32_t colours_[16] = {};
    std::vector<uint32_t> cursor_;  // ARGB, alpha 0 where clear
    int cursorWidth_ = 0, cursorHeight_ = 0;
    int cursorX_ = 0, cursorY_ = 0;
    bool cursorShown_ = false;
    bool hello_ = false;
    int rowsChanged_ = 0;
    int updates_ = 0;
    std::vector<std::pair<uint32_t, unsigned>> speaker_;
    int page_ = 0, role_ = 0, awaited_ = -1;
    std::vector<ListedPage> pages_;
    std::vector<std::pair<std::string, bool>> players_;
};

}  // namespace testsupport
