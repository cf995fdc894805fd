// SPDX-License-Identifier: GPL-3.0-or-later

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

// The message for a download started with no item selected.
inline constexpr QStringView kStoredNoSelectionMessage =
    u"97E3CA84E9E3FEA3FA25CCE5EFF980FD8983F4ED53CCF6E2B2F832CCE68CE59EE385DF9DF99A8B9388F98EE2ABE4B"
    u"2"
    u"8DC18FD386DF8FFBEDE7EC8A90D38BC984CD9CB5F482888B99E993E0";

// The About box's line about the program.
inline constexpr QStringView kStoredAboutText =
    u"673F7A4B485C58A196E9E3F490E38B9DDAF3F453CDE567276C0A2D8AE18C8E89B3EAB8839996F1";

// The line of text on the start-up picture.
inline constexpr QStringView kStoredSplashText =
    u"673F7A4B485C5822F9D8E39FF0B69FFE959C9BB88E82ABA693A0E280";

// The notice shown before the program ends for a newer version.
inline constexpr QStringView kStoredUpdateNotice =
    u"673F7A4B485C58222CCE25CCE78786A498EFF7FB5CCE53CE80BDDE96E6D593EFFADF44CCB196E798828890FC9D91B3";

// The service line's text before the service numbers.
inline constexpr QStringView kStoredServiceLine =
    u"673F7A4B485C5822E0F186E3FAAEEAF90706646B8AEAD7F8FDCF972DCC";

// The program's code name in the product code sent to the information service.
inline constexpr QStringView kStoredProductName = u"673F7A4B485C58";
