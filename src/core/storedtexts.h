#pragma once

#include <QStringView>

// The program's own texts that are kept enciphered (kestrow-cipher prepares
// them); CipherText turns them into plain text where they are used.

// The message for a missing or unusable address.
inline constexpr QStringView kStoredAddressMessage =
    u"EBB1DDE58FEBF9B5EC9DFBABFEA9E5858796FDF18BBAD2FC890DCE721B7201F1CB99FE8A97F7F1F9E991B2E9AE36C"
    u"DE9"
    u"39CDE23ECCDE8B858AE4F4D48DC6F89D8AE2EBB298ECE98BEEEFE2A8E0D9587A365B7A191A959DD98C8C8A";

// The message for a 1688 page without a company name.
inline constexpr QStringView kStoredCompanyNameMessage =
    u"F9B8B1C90B05173AFE96F4A336CE8DFC83848BE9EEFEFDDAEAF1F6F0EBE9958AD19BBC84ECF4819EFD84F698FBF48"
    u"F9A"
    u"9FF9C285E68EE8F7D0F1E0F8E684C8F4C9FDF7E98BEEEFE69AF8D991AD";

// The start-up notice over the status area.
inline constexpr QStringView kStoredStartupNotice =
    u"97ECDA92F08AFCC167404431442D5E51CD8CE5EF9FBEE3FB92FEB6B1E48639CEF3BAF4C2FBF8EE9CCCE5C7B1EC44C"
    u"EC7"
    u"FB98FCDE9BDFFCEDF0E3F7E5B0FD9B998B89BFC840CCBFE8CFF9828CF0D9E8AFF38AE3";
