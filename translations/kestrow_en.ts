<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="zh_CN">
<context>
    <name>Aria2Handoff</name>
    <message>
        <source>aria2令牌错误</source>
        <translation>aria2 refused the secret</translation>
    </message>
    <message>
        <source>无法连接aria2：%1</source>
        <translation>Cannot reach aria2: %1</translation>
    </message>
    <message>
        <source>aria2的回答无法识别</source>
        <translation>aria2&apos;s answer makes no sense</translation>
    </message>
    <message>
        <source>aria2的回答过大</source>
        <translation>aria2&apos;s answer is too large</translation>
    </message>
</context>
<context>
    <name>BatchRun</name>
    <message>
        <source>没有找到图集</source>
        <translation>No albums found</translation>
    </message>
    <message>
        <source>相册列表不完整</source>
        <translation>Album list incomplete</translation>
    </message>
</context>
<context>
    <name>BatchSummary</name>
    <message>
        <source>列出%1个图集，保存%2个图集、%3张图片，%4个图集失败</source>
        <translation>%1 albums listed, %2 albums and %3 pictures stored, %4 albums failed</translation>
    </message>
    <message>
        <source>%1；%2</source>
        <translation>%1; %2</translation>
    </message>
    <message>
        <source>需要验证，批量下载在此停止：%1</source>
        <translation>verification required, the batch stopped here: %1</translation>
    </message>
    <message>
        <source>已终止</source>
        <translation>stopped</translation>
    </message>
    <message>
        <source>未开始</source>
        <translation>not started</translation>
    </message>
    <message>
        <source>上次运行已读过</source>
        <translation>read by the last run</translation>
    </message>
    <message>
        <source>不是店铺、宝贝或货源地址</source>
        <translation>not a shop, item or offer address</translation>
    </message>
    <message>
        <source>第%1行 %2：%3</source>
        <translation>line %1 %2: %3</translation>
    </message>
</context>
<context>
    <name>CAboutDlg</name>
    <message>
        <source>版本号：%1</source>
        <translation>Version: %1</translation>
    </message>
    <message>
        <source>关于</source>
        <translation>About</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>CDlgAria2</name>
    <message>
        <source>下载到aria2</source>
        <translation>Download to aria2</translation>
    </message>
    <message>
        <source>把图片交给aria2下载</source>
        <translation>Hand the pictures to aria2</translation>
    </message>
    <message>
        <source>RPC地址：</source>
        <translation>RPC address:</translation>
    </message>
    <message>
        <source>令牌：</source>
        <translation>Secret:</translation>
    </message>
    <message>
        <source>aria2的保存路径：</source>
        <translation>aria2&apos;s save path:</translation>
    </message>
    <message>
        <source>空：与本机的保存路径相同</source>
        <translation>empty: the save path of this computer</translation>
    </message>
    <message>
        <source>确 定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>请填写aria2的RPC地址，如 http://127.0.0.1:6800/jsonrpc</source>
        <translation>Enter aria2&apos;s RPC address, such as http://127.0.0.1:6800/jsonrpc</translation>
    </message>
</context>
<context>
    <name>CDlgBatch</name>
    <message>
        <source>批量下载</source>
        <translation>Batch download</translation>
    </message>
    <message>
        <source>从文件载入</source>
        <translation>Load from a file</translation>
    </message>
    <message>
        <source>文本文件(*.txt);;所有文件(*)</source>
        <translation>Text files (*.txt);;All files (*)</translation>
    </message>
    <message>
        <source>保存到文件</source>
        <translation>Save to a file</translation>
    </message>
    <message>
        <source>店铺、宝贝或货源地址，每行一个：</source>
        <translation>Shop, item or offer addresses, one a line:</translation>
    </message>
    <message>
        <source>从文件载入…</source>
        <translation>Load from a file…</translation>
    </message>
    <message>
        <source>保存到文件…</source>
        <translation>Save to a file…</translation>
    </message>
    <message>
        <source>只下载新宝贝</source>
        <translation>Only new items</translation>
    </message>
    <message>
        <source>开始</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>停止</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>无法保存文件：</source>
        <translation>Cannot save the file: </translation>
    </message>
    <message>
        <source>无法读取文件：</source>
        <translation>Cannot read the file: </translation>
    </message>
</context>
<context>
    <name>CDlgDownSet</name>
    <message>
        <source>线程数(1~15)：</source>
        <translation>Threads (1-15):</translation>
    </message>
    <message>
        <source>超时(S, &gt;=10)：</source>
        <translation>Timeout (s, &gt;=10):</translation>
    </message>
    <message>
        <source>图片最小值(K)：</source>
        <translation>Min. picture (KB):</translation>
    </message>
    <message>
        <source>图片最大值(K)：</source>
        <translation>Max. picture (KB):</translation>
    </message>
    <message>
        <source>设置</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>下载参数设置</source>
        <translation>Download settings</translation>
    </message>
    <message>
        <source>确 定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>参数错误</source>
        <translation>Invalid values</translation>
    </message>
    <message>
        <source>参数错误：图片最小值大于图片最大值</source>
        <translation>Invalid values: the smallest picture is larger than the largest</translation>
    </message>
</context>
<context>
    <name>CDlgFind</name>
    <message>
        <source>相册搜索</source>
        <translation>Find albums</translation>
    </message>
    <message>
        <source>关键字:</source>
        <translation>Keyword:</translation>
    </message>
    <message>
        <source>区分大小写</source>
        <translation>Match case</translation>
    </message>
    <message>
        <source>全字匹配</source>
        <translation>Whole cell</translation>
    </message>
    <message>
        <source>上一个</source>
        <translation>Previous</translation>
    </message>
    <message>
        <source>下一个</source>
        <translation>Next</translation>
    </message>
    <message>
        <source>筛选</source>
        <translation>Filter</translation>
    </message>
    <message>
        <source>相册筛选</source>
        <translation>Filter albums</translation>
    </message>
    <message>
        <source>没有找到</source>
        <translation>Not found</translation>
    </message>
</context>
<context>
    <name>CDlgManual</name>
    <message>
        <source>使用说明 - Kestrow</source>
        <translation>Instructions - Kestrow</translation>
    </message>
</context>
<context>
    <name>CDlgSaveSet</name>
    <message>
        <source>设置前后缀，可以在图片本来的文件名前后加上指定的字符
如：图片本来的文件名为：zarfo.jpg，如果前缀为空，后缀为_com
则最后图片名将变为zarfo_com.jpg
如果前缀为www_，后缀为_com
则最后图片名将变为www_zarfo_com.jpg
相册名那里前后缀一样
同时，支持转义字符，当前后缀中含有转义字符时，程序会将转义字符转换为转义字符所表示的字符串
转义字符如下（问号为英文的问号，相册名的转义字符只支持?1,?3,?9）：
?1:相册名称
?2:图片在相册中的序号
?3:相册在列表中的序号(格式为：1,2,3...)
?4:未定义
?5:未定义
?6:选中的相册数
?7:总共的相册数(选中的+未选中的)
?9:相册在列表中的序号(格式为：0001,0002,0003...)</source>
        <translation>A prefix and a suffix add the given text before and after a picture&apos;s own file name
For example: the picture&apos;s file name is zarfo.jpg; with no prefix and the suffix _com
the picture is named zarfo_com.jpg
With the prefix www_ and the suffix _com
it is named www_zarfo_com.jpg
Album names take a prefix and a suffix the same way
A prefix or suffix may also hold escape codes, which the program replaces with the text they stand for
The escape codes (with an ASCII question mark; album names take only ?1, ?3 and ?9):
?1: the album&apos;s name
?2: the picture&apos;s number in its album
?3: the album&apos;s number in the list (as 1,2,3...)
?4: not defined
?5: not defined
?6: the number of albums selected
?7: the number of albums in all (selected and not)
?9: the album&apos;s number in the list (as 0001,0002,0003...)</translation>
    </message>
    <message>
        <source>设置</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>文件名</source>
        <translation>File name</translation>
    </message>
    <message>
        <source>相册路径(相册名)</source>
        <translation>Album folder (album name)</translation>
    </message>
    <message>
        <source>前缀</source>
        <translation>Prefix</translation>
    </message>
    <message>
        <source>描述</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>序号</source>
        <translation>Number</translation>
    </message>
    <message>
        <source>网址</source>
        <translation>Address</translation>
    </message>
    <message>
        <source>后缀</source>
        <translation>Suffix</translation>
    </message>
    <message>
        <source>替换为</source>
        <translation>Replace with</translation>
    </message>
    <message>
        <source>相册名</source>
        <translation>Album name</translation>
    </message>
    <message>
        <source>无</source>
        <translation>None</translation>
    </message>
    <message>
        <source>前后缀说明</source>
        <translation>About prefixes</translation>
    </message>
    <message>
        <source>确 定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>请输入一个介于 0 和 %1 之间的整数。</source>
        <translation>Enter a whole number from 0 to %1.</translation>
    </message>
</context>
<context>
    <name>CDlgWebOpen</name>
    <message>
        <source>登录成功后手动关闭对话框</source>
        <translation>Close this window yourself once you have logged in</translation>
    </message>
    <message>
        <source>网址：</source>
        <translation>URL:</translation>
    </message>
    <message>
        <source>打开</source>
        <translation>Open</translation>
    </message>
</context>
<context>
    <name>CVantrelDlg</name>
    <message>
        <source>QQ空间</source>
        <translation>Qzone</translation>
    </message>
    <message>
        <source>百度相册</source>
        <translation>Baidu Album</translation>
    </message>
    <message>
        <source>网易相册</source>
        <translation>NetEase Album</translation>
    </message>
    <message>
        <source>人人网</source>
        <translation>Renren</translation>
    </message>
    <message>
        <source>新浪微博</source>
        <translation>Sina Weibo</translation>
    </message>
    <message>
        <source>56网</source>
        <translation>56.com</translation>
    </message>
    <message>
        <source>POCO</source>
        <translation>POCO</translation>
    </message>
    <message>
        <source>又拍</source>
        <translation>Yupoo</translation>
    </message>
    <message>
        <source>51相册</source>
        <translation>51 Album</translation>
    </message>
    <message>
        <source>ZOL</source>
        <translation>ZOL</translation>
    </message>
    <message>
        <source>PCHome</source>
        <translation>PCHome</translation>
    </message>
    <message>
        <source>淘宝天猫1688</source>
        <translation>TB/Tmall/1688</translation>
    </message>
    <message>
        <source>摩卡</source>
        <translation>Moko</translation>
    </message>
    <message>
        <source>宝宝树</source>
        <translation>Babytree</translation>
    </message>
    <message>
        <source>太平洋</source>
        <translation>PConline</translation>
    </message>
    <message>
        <source>虎扑</source>
        <translation>Hupu</translation>
    </message>
    <message>
        <source>京东</source>
        <translation>JD</translation>
    </message>
    <message>
        <source>Instagram</source>
        <translation>Instagram</translation>
    </message>
    <message>
        <source>花瓣</source>
        <translation>Huaban</translation>
    </message>
    <message>
        <source>序号</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>名称</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>数量</source>
        <translation>Count</translation>
    </message>
    <message>
        <source>备注</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>请选择文件保存目录：</source>
        <translation>Choose the folder to save the files in:</translation>
    </message>
    <message>
        <source>获取相册</source>
        <translation>Get list</translation>
    </message>
    <message>
        <source>下载</source>
        <translation>Download</translation>
    </message>
    <message>
        <source>保存路径:</source>
        <translation>Save to:</translation>
    </message>
    <message>
        <source>设置</source>
        <translation>Set</translation>
    </message>
    <message>
        <source>打开</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>相册列表</source>
        <translation>Album list</translation>
    </message>
    <message>
        <source>导出</source>
        <translation>CSV</translation>
    </message>
    <message>
        <source>筛选</source>
        <translation>Filter</translation>
    </message>
    <message>
        <source>查找</source>
        <translation>Find</translation>
    </message>
    <message>
        <source>预览图</source>
        <translation>Preview</translation>
    </message>
    <message>
        <source>全选</source>
        <translation>Select all</translation>
    </message>
    <message>
        <source>好评</source>
        <translation>Rate</translation>
    </message>
    <message>
        <source>程序有更新</source>
        <translation>Update</translation>
    </message>
    <message>
        <source>Kestrow 网站与联系方式</source>
        <translation>Kestrow website and contact</translation>
    </message>
    <message>
        <source>QQ空间相册</source>
        <translation>Qzone albums</translation>
    </message>
    <message>
        <source>QQ群相册</source>
        <translation>QQ group albums</translation>
    </message>
    <message>
        <source>腾讯微博相册</source>
        <translation>Tencent Weibo albums</translation>
    </message>
    <message>
        <source>正在下载，确定要停止并退出吗？</source>
        <translation>A download is running. Stop it and quit?</translation>
    </message>
    <message>
        <source>正在获取相册，确定要停止并退出吗？</source>
        <translation>The list is being fetched. Stop and quit?</translation>
    </message>
    <message>
        <source>无法保存设置：</source>
        <translation>Cannot save the settings: </translation>
    </message>
    <message>
        <source>导出后，自行调整列宽(*.csv)</source>
        <translation>Adjust the column widths after export (*.csv)</translation>
    </message>
    <message>
        <source>模式转换未完成,是否中断?</source>
        <translation>The layout change has not finished. Stop it?</translation>
    </message>
    <message>
        <source>界面语言将在下次启动时生效。</source>
        <translation>The language changes at the next start.</translation>
    </message>
    <message>
        <source>在登录窗口中打开</source>
        <translation>Open in the login window</translation>
    </message>
    <message>
        <source>无法打开文件夹（没有可用的文件管理器）：
</source>
        <translation>Cannot open the folder (no file manager is available):
</translation>
    </message>
    <message>
        <source>正在批量下载，确定要停止并退出吗？</source>
        <translation>A batch download is running. Stop it and quit?</translation>
    </message>
    <message>
        <source>请先停止正在运行的任务。</source>
        <translation>Stop the running job first.</translation>
    </message>
    <message>
        <source>无法读取批量文件：%1</source>
        <translation>Cannot read the batch file: %1</translation>
    </message>
    <message>
        <source>无法写入batch.log</source>
        <translation>Cannot write batch.log</translation>
    </message>
    <message>
        <source>第%1/%2个店铺</source>
        <translation>Shop %1/%2</translation>
    </message>
</context>
<context>
    <name>CVantrelMenu</name>
    <message>
        <source>&lt;登录&gt;(&amp;L)</source>
        <translation>&lt;Login&gt;(&amp;L)</translation>
    </message>
    <message>
        <source>QQ空间/QQ群</source>
        <translation>Qzone/QQ group</translation>
    </message>
    <message>
        <source>腾讯微博（登录时勾上下次自动登录）</source>
        <translation>Tencent Weibo (tick &quot;log in automatically&quot; when logging in)</translation>
    </message>
    <message>
        <source>百度</source>
        <translation>Baidu</translation>
    </message>
    <message>
        <source>网易</source>
        <translation>NetEase</translation>
    </message>
    <message>
        <source>人人</source>
        <translation>Renren</translation>
    </message>
    <message>
        <source>又拍（下载器没弹窗提示你登录，就不要在这里登录）</source>
        <translation>Yupoo (log in here only when the program asks you to)</translation>
    </message>
    <message>
        <source>美空</source>
        <translation>Moko</translation>
    </message>
    <message>
        <source>新浪微博（登录时勾上下次自动登录）</source>
        <translation>Sina Weibo (tick &quot;log in automatically&quot; when logging in)</translation>
    </message>
    <message>
        <source>淘宝（强烈建议用小号登录）</source>
        <translation>Taobao (a spare account is strongly advised)</translation>
    </message>
    <message>
        <source>56</source>
        <translation>56</translation>
    </message>
    <message>
        <source>虎扑</source>
        <translation>Hupu</translation>
    </message>
    <message>
        <source>自定义登录</source>
        <translation>Custom login</translation>
    </message>
    <message>
        <source>&lt;设置&gt;(&amp;S)</source>
        <translation>&lt;Settings&gt;(&amp;S)</translation>
    </message>
    <message>
        <source>下载参数设置</source>
        <translation>Download settings</translation>
    </message>
    <message>
        <source>文件名设置</source>
        <translation>File name settings</translation>
    </message>
    <message>
        <source>只生成迅雷下载列表</source>
        <translation>Only make a Thunder download list</translation>
    </message>
    <message>
        <source>生成图片原始名文件</source>
        <translation>Write a file of original picture names</translation>
    </message>
    <message>
        <source>修正图片顺序</source>
        <translation>Fix the picture order</translation>
    </message>
    <message>
        <source>修正图片格式</source>
        <translation>Fix the picture format</translation>
    </message>
    <message>
        <source>不下载以前下载过的图片</source>
        <translation>Skip pictures downloaded before</translation>
    </message>
    <message>
        <source>下载完成后打开保存路径</source>
        <translation>Open the save folder when done</translation>
    </message>
    <message>
        <source>只下载淘宝宝贝主图</source>
        <translation>Download only Taobao main pictures</translation>
    </message>
    <message>
        <source>只下载宝贝描述里的图片</source>
        <translation>Download only pictures of item descriptions</translation>
    </message>
    <message>
        <source>又拍相册下载大图（不勾选为下载原图，下载原图速度更慢）</source>
        <translation>Yupoo: download large pictures (unticked: originals, which are slower)</translation>
    </message>
    <message>
        <source>读取新版页面</source>
        <translation>Read today&apos;s pages</translation>
    </message>
    <message>
        <source>下载颜色分类图片</source>
        <translation>Download choice pictures</translation>
    </message>
    <message>
        <source>&lt;导入/导出&gt;(&amp;I)</source>
        <translation>&lt;Import/Export&gt;(&amp;I)</translation>
    </message>
    <message>
        <source>导入下载文件并开始下载</source>
        <translation>Import a download file and start</translation>
    </message>
    <message>
        <source>导出下载文件</source>
        <translation>Export the download file</translation>
    </message>
    <message>
        <source>导出迅雷下载列表</source>
        <translation>Export a Thunder download list</translation>
    </message>
    <message>
        <source>&lt;辅助功能&gt;(&amp;T)</source>
        <translation>&lt;Tools&gt;(&amp;T)</translation>
    </message>
    <message>
        <source>文件处理</source>
        <translation>File processing</translation>
    </message>
    <message>
        <source>&lt;帮助&gt;(&amp;H)</source>
        <translation>&lt;Help&gt;(&amp;H)</translation>
    </message>
    <message>
        <source>使用说明</source>
        <translation>Instructions</translation>
    </message>
    <message>
        <source>软件咨询</source>
        <translation>Enquiries</translation>
    </message>
    <message>
        <source>问题反馈</source>
        <translation>Feedback</translation>
    </message>
    <message>
        <source>版本信息</source>
        <translation>About</translation>
    </message>
    <message>
        <source>界面语言 / Language</source>
        <translation>界面语言 / Language</translation>
    </message>
    <message>
        <source>中文</source>
        <translation>中文</translation>
    </message>
    <message>
        <source>English</source>
        <translation>English</translation>
    </message>
    <message>
        <source>下载到aria2</source>
        <translation>Download to aria2</translation>
    </message>
    <message>
        <source>访问速度</source>
        <translation>Request pace</translation>
    </message>
    <message>
        <source>慢</source>
        <translation>Slow</translation>
    </message>
    <message>
        <source>中</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>快</source>
        <translation>Fast</translation>
    </message>
    <message>
        <source>下载主图视频</source>
        <translation>Download main videos</translation>
    </message>
    <message>
        <source>批量下载…</source>
        <translation>Batch download…</translation>
    </message>
</context>
<context>
    <name>DataListing</name>
    <message>
        <source>正在读取第%1页</source>
        <translation>Reading page %1</translation>
    </message>
    <message>
        <source>已读到%1页的上限</source>
        <translation>reached the limit of %1 pages</translation>
    </message>
</context>
<context>
    <name>DescriptionReader</name>
    <message>
        <source>描述读取失败：%1</source>
        <translation>Could not read the description: %1</translation>
    </message>
</context>
<context>
    <name>DownJob</name>
    <message>
        <source>请先设置保存路径</source>
        <translation>Please set the save path first</translation>
    </message>
    <message>
        <source>请检测设置的保存路径是否有误</source>
        <translation>Please check that the save path is correct</translation>
    </message>
    <message>
        <source>终止下载</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>下载</source>
        <translation>Download</translation>
    </message>
    <message>
        <source>正在下载第%1/%2个图集</source>
        <translation>Downloading album %1/%2</translation>
    </message>
    <message>
        <source>已开始下载图片</source>
        <translation>Started downloading pictures</translation>
    </message>
    <message>
        <source>无法下载：%1</source>
        <translation>Cannot download: %1</translation>
    </message>
    <message>
        <source>没有选中图集</source>
        <translation>no album selected</translation>
    </message>
</context>
<context>
    <name>DownPool</name>
    <message>
        <source>已下载%1/%2......</source>
        <translation>Downloaded %1/%2......</translation>
    </message>
</context>
<context>
    <name>DownReport</name>
    <message>
        <source>页面读取失败</source>
        <translation>page not read</translation>
    </message>
    <message>
        <source>页面无法识别</source>
        <translation>page not understood</translation>
    </message>
    <message>
        <source>没有找到图片</source>
        <translation>no pictures found</translation>
    </message>
    <message>
        <source>描述读取失败</source>
        <translation>description not read</translation>
    </message>
    <message>
        <source>网络中断</source>
        <translation>transfer broken off</translation>
    </message>
    <message>
        <source>服务器出错</source>
        <translation>server error</translation>
    </message>
    <message>
        <source>图片大小超出设置</source>
        <translation>size outside the limits</translation>
    </message>
    <message>
        <source>网址被拒绝</source>
        <translation>address refused</translation>
    </message>
    <message>
        <source>无法保存</source>
        <translation>could not be stored</translation>
    </message>
    <message>
        <source>aria2未能下载</source>
        <translation>aria2 failed</translation>
    </message>
    <message>
        <source>%1

宝贝：%2</source>
        <translation>%1

Item: %2</translation>
    </message>
    <message>
        <source>%1：%2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>已写入%1个图集的%2个图片网址</source>
        <translation>%2 picture addresses of %1 albums written</translation>
    </message>
    <message>
        <source>已保存%1个图集，%2张图片</source>
        <translation>%1 albums, %2 pictures stored</translation>
    </message>
    <message>
        <source>，%1个图集没有新图片</source>
        <translation>, %1 albums had no new pictures</translation>
    </message>
    <message>
        <source>下载完毕</source>
        <translation>Download complete</translation>
    </message>
    <message>
        <source>下载未完成</source>
        <translation>Download incomplete</translation>
    </message>
    <message>
        <source>%1等</source>
        <translation>%1 and more</translation>
    </message>
    <message>
        <source>；%1个图集失败（%2）</source>
        <translation>; %1 albums failed (%2)</translation>
    </message>
    <message>
        <source>下载已终止</source>
        <translation>Download stopped</translation>
    </message>
</context>
<context>
    <name>FailureWords</name>
    <message>
        <source>网址无效</source>
        <translation>Invalid address</translation>
    </message>
    <message>
        <source>页面超出大小限制</source>
        <translation>The page exceeds the size limit</translation>
    </message>
    <message>
        <source>拒绝转向本机或局域网的地址</source>
        <translation>Refused a redirect to this computer or the local network</translation>
    </message>
    <message>
        <source>无法连接</source>
        <translation>Could not connect</translation>
    </message>
    <message>
        <source>连接超时</source>
        <translation>Connection timed out</translation>
    </message>
    <message>
        <source>找不到服务器</source>
        <translation>Server not found</translation>
    </message>
    <message>
        <source>拒绝访问本机或局域网的地址</source>
        <translation>Refused an address on this computer or the local network</translation>
    </message>
    <message>
        <source>服务器没有回答</source>
        <translation>The server sent no answer</translation>
    </message>
    <message>
        <source>连接中断</source>
        <translation>The connection broke off</translation>
    </message>
    <message>
        <source>安全连接失败</source>
        <translation>The secure connection failed</translation>
    </message>
    <message>
        <source>转向次数过多</source>
        <translation>Too many redirects</translation>
    </message>
    <message>
        <source>数据服务的回答不是JSON</source>
        <translation>The data service&apos;s answer is not JSON</translation>
    </message>
    <message>
        <source>数据服务的回答中没有结果</source>
        <translation>The data service&apos;s answer holds no result</translation>
    </message>
    <message>
        <source>数据服务的回答过大</source>
        <translation>The data service&apos;s answer is too large</translation>
    </message>
    <message>
        <source>数据服务拒绝了调用（HTTP %1）</source>
        <translation>The data service refused the call (HTTP %1)</translation>
    </message>
    <message>
        <source>网站持续限制访问，请稍后再试</source>
        <translation>The site keeps limiting access; please try again later</translation>
    </message>
</context>
<context>
    <name>GridFind</name>
    <message>
        <source>关键字不能为空</source>
        <translation>The keyword must not be empty</translation>
    </message>
</context>
<context>
    <name>GridRows</name>
    <message>
        <source>未知</source>
        <translation>?</translation>
    </message>
    <message>
        <source>加密相册</source>
        <translation>Encrypted</translation>
    </message>
    <message>
        <source>私密相册</source>
        <translation>Private</translation>
    </message>
    <message>
        <source>好友可见</source>
        <translation>Friends only</translation>
    </message>
</context>
<context>
    <name>Headless</name>
    <message>
        <source>请在窗口的登录菜单里打开以下页面完成验证，然后再次运行：</source>
        <translation>Open the following page from the window&apos;s &lt;Login&gt; menu, pass the check, then run again:</translation>
    </message>
</context>
<context>
    <name>HeadlessBatch</name>
    <message>
        <source>第%1行不是店铺、宝贝或货源地址，已跳过：%2</source>
        <translation>Line %1 is not a shop, item or offer address, skipped: %2</translation>
    </message>
    <message>
        <source>第%1/%2个店铺：%3</source>
        <translation>Shop %1/%2: %3</translation>
    </message>
    <message>
        <source>无法读取批量文件：%1</source>
        <translation>Cannot read the batch file: %1</translation>
    </message>
    <message>
        <source>无法写入batch.log</source>
        <translation>Cannot write batch.log</translation>
    </message>
</context>
<context>
    <name>ItemFinisher</name>
    <message>
        <source>下载未完成</source>
        <translation>Download incomplete</translation>
    </message>
    <message>
        <source>有%1张图片无法保存到%2：%3</source>
        <translation>%1 pictures could not be saved to %2: %3</translation>
    </message>
    <message>
        <source>已开始下载图片</source>
        <translation>Started downloading pictures</translation>
    </message>
</context>
<context>
    <name>ItemPageReader</name>
    <message>
        <source>获取信息出错(2),请将程序目录下的log.err文件发给作者,以便修改</source>
        <translation>Could not read the information (2). Please send the log.err file in the program folder to the author so it can be fixed.</translation>
    </message>
</context>
<context>
    <name>ListJob</name>
    <message>
        <source>没有获取到淘宝宝贝，如果是整店下载，需要在下载器的登录菜单里登录一个淘宝帐号后再获取</source>
        <translation>No Taobao items were found. To download a whole shop, log in to a Taobao account from the downloader&apos;s &lt;Login&gt; menu, then get the list again.</translation>
    </message>
    <message>
        <source>https网址需在&lt;设置&gt;菜单中勾选“读取新版页面”（命令行用 --today）后读取</source>
        <translation>For https, tick &quot;Read today&apos;s pages&quot; in &lt;Settings&gt; (--today)</translation>
    </message>
    <message>
        <source>终止获取</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>相册列表</source>
        <translation>Album list</translation>
    </message>
    <message>
        <source>正在获取相册列表，请稍等...</source>
        <translation>Getting the album list, please wait...</translation>
    </message>
    <message>
        <source>获取相册</source>
        <translation>Get list</translation>
    </message>
    <message>
        <source>相册列表(共%1个)</source>
        <translation>Album list (%1 in all)</translation>
    </message>
    <message>
        <source>获取相册列表完成，共%1个</source>
        <translation>Album list complete: %1 albums</translation>
    </message>
    <message>
        <source>获取相册列表失败：%1</source>
        <translation>Could not get the album list: %1</translation>
    </message>
    <message>
        <source>相册列表不完整，共%1个；%2</source>
        <translation>Album list incomplete: %1 albums; %2</translation>
    </message>
</context>
<context>
    <name>Main</name>
    <message>
        <source>程序目录无法使用：
%1</source>
        <translation>The program folder cannot be used:
%1</translation>
    </message>
</context>
<context>
    <name>OfferPageReader</name>
    <message>
        <source>获取信息出错(2),请将程序目录下的log.err文件发给作者,以便修改</source>
        <translation>Could not read the information (2). Please send the log.err file in the program folder to the author so it can be fixed.</translation>
    </message>
</context>
<context>
    <name>OwnPages</name>
    <message>
        <source>暂无网页（可在“%1”的[网址]中设置“%2”）</source>
        <translation>No page yet (set “%2” in the section [网址] of “%1”)</translation>
    </message>
</context>
<context>
    <name>PageGate</name>
    <message>
        <source>需要登录</source>
        <translation>Login required</translation>
    </message>
    <message>
        <source>需要验证，请在登录窗口中打开该页面</source>
        <translation>Verification required: open this page in the login window</translation>
    </message>
</context>
<context>
    <name>PageReading</name>
    <message>
        <source>请完成验证后关闭此窗口</source>
        <translation>Close this window after passing the verification</translation>
    </message>
    <message>
        <source>需要登录：登录成功后关闭此窗口</source>
        <translation>Login required: close this window after logging in</translation>
    </message>
    <message>
        <source>访问过于频繁，%1秒后继续</source>
        <translation>Too many requests, continuing in %1 seconds</translation>
    </message>
    <message>
        <source>无法获取相册列表：%1</source>
        <translation>Could not get the album list: %1</translation>
    </message>
    <message>
        <source>页面不存在</source>
        <translation>Page not found</translation>
    </message>
    <message>
        <source>第%1页无法获取：%2</source>
        <translation>page %1 could not be read: %2</translation>
    </message>
    <message>
        <source>已放慢访问速度：每%1秒一次</source>
        <translation>Slowed down: one call every %1 s</translation>
    </message>
    <message>
        <source>验证未通过</source>
        <translation>The verification was not passed</translation>
    </message>
</context>
<context>
    <name>PictureNaming</name>
    <message>
        <source>已获取到%1张图片信息</source>
        <translation>Found %1 pictures</translation>
    </message>
</context>
<context>
    <name>SavePathGuard</name>
    <message>
        <source>磁盘空间不足</source>
        <translation>Not enough disk space</translation>
    </message>
    <message>
        <source>没有写入权限</source>
        <translation>No permission to write</translation>
    </message>
    <message>
        <source>磁盘只读</source>
        <translation>The disk is read-only</translation>
    </message>
    <message>
        <source>文件名太长</source>
        <translation>File name too long</translation>
    </message>
    <message>
        <source>路径不在保存路径之内</source>
        <translation>The path is outside the save path</translation>
    </message>
</context>
<context>
    <name>ShopListReader</name>
    <message>
        <source>获取信息出错,请将程序目录下的log.err文件发给作者,以便修改</source>
        <translation>Could not read the information. Please send the log.err file in the program folder to the author so it can be fixed.</translation>
    </message>
</context>
</TS>
