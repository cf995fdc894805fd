// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <curl/curl.h>

// Owners of libcurl handles.
class EasyHandle
{
public:
    EasyHandle() : m_easy(curl_easy_init()) {}
    ~EasyHandle() { curl_easy_cleanup(m_easy); }
    // A copy would clean up the same handle twice.
    EasyHandle(const EasyHandle&) = delete;
    EasyHandle& operator=(const EasyHandle&) = delete;

    CURL* get() const { return m_easy; }

private:
    CURL* m_easy;
};

class HeaderList
{
public:
    HeaderList() = default;
    ~HeaderList() { curl_slist_free_all(m_list); }
    HeaderList(const HeaderList&) = delete;
    HeaderList& operator=(const HeaderList&) = delete;

    // libcurl copies the line, so the caller's text may go after the call.
    void Append(const char* line) { m_list = curl_slist_append(m_list, line); }
    // libcurl does not copy a list given as an option: this object must outlive the transfers
    // using it.
    curl_slist* get() const { return m_list; }

private:
    curl_slist* m_list = nullptr;
};
