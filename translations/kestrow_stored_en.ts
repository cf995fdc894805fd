<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="zh_CN">
<context>
    <name>StoredTexts</name>
    <message>
        <source>欢迎使用Kestrow：粘贴店铺或商品地址，点击“获取相册”，选好宝贝后点击“下载”。</source>
        <translation>Welcome to Kestrow: paste a shop or item address, click "Get list", select items and click "Download".</translation>
    </message>
    <message>
        <source>Kestrow：淘宝、天猫、1688 商品图片下载</source>
        <translation>Kestrow: item pictures from Taobao, Tmall and 1688</translation>
    </message>
    <message>
        <source>Kestrow 正在启动，请稍候……</source>
        <translation>Kestrow is starting, please wait...</translation>
    </message>
    <message>
        <source>Kestrow 有新版本了，请下载新版本后再使用。</source>
        <translation>A new version of Kestrow is out. Please download it before going on.</translation>
    </message>
    <message>
        <source>Kestrow 淘宝天猫1688图片下载</source>
        <translation>Kestrow Taobao/Tmall/1688 picture download</translation>
    </message>
    <message>
        <source>请在地址栏填入淘宝、天猫或1688的店铺地址、店内搜索地址或商品地址，地址须以http://开头。</source>
        <translation>Enter the address of a Taobao, Tmall or 1688 shop, of a search in a shop, or of an item; it must begin with http://.</translation>
    </message>
    <message>
        <source>这个1688页面上找不到公司名称，无法确定保存目录，请换一个店铺或商品地址再试。</source>
        <translation>This 1688 page names no company, so there is no folder to save into. Try another shop or item address.</translation>
    </message>
    <message>
        <source>还没有选中要下载的宝贝，请先在列表中选中一个或多个宝贝，再点击“下载”。</source>
        <translation>No item is selected yet. Select one or more items in the list, then click "Download".</translation>
    </message>
</context>
</TS>
