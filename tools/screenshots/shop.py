# SPDX-License-Identifier: GPL-3.0-or-later
"""A shop of twelve items for the screenshots: its listing page, its item
pages and the items' small pictures, served to Kestrow through the proxy
variable; and a second shop that asks for a check (a slider page).

    python3 shop.py PICTURE_FOLDER   (prints the port, then serves)
"""
import http.server
import os
import sys

TITLES = ["羊毛围巾", "针织手套", "毛线帽子", "加厚棉袜", "羽绒马甲", "格子衬衫",
          "牛仔外套", "休闲长裤", "帆布背包", "运动短靴", "真皮腰带", "丝绸领带"]
PICTURES = sys.argv[1]


CHECK = "http://shop2.taobao.com/_____tmd_____/punish?x5secdata=5f3a9c1e7d2b8a64&x5step=2"


def item(number):
    page = ('<html><head><title>宝贝</title><script>c={descUrl:"http://dsc.example/%s.js"}'
            '</script></head><body><ul id="J_UlThumb"><li><img '
            'src="http://img.example/%s.jpg_60x60.jpg"></li></ul></body></html>' % (number, number))
    return page.encode("gbk")


def slider():
    return ('<html><head><title>验证</title></head><body><div id="nc_1_n1z">请拖动滑块</div>'
            '</body></html>').encode("utf-8")


def listing():
    items = "".join(
        '<dl class="item " data-id="{0}"><dt class="photo"><a '
        'href="http://item.taobao.com/item.htm?id={0}" target="_blank"><img alt="{1}" '
        'src="http://img.example/{0}.jpg" lazyload="http://img.example/{0}.jpg"></a></dt><dd class="detail"><a '
        'class="item-name" href="http://item.taobao.com/item.htm?id={0}">{1}</a><div '
        'class="attribute"><span class="sale-num">{2}</span></div></dd></dl>\r\n'
        .format(index + 1, title, 3 * index + 1) for index, title in enumerate(TITLES))
    page = ("<html><head><title>店铺</title><script>var shop_config = "
            "{nickName:'%E5%B0%8F%E5%BA%97',userId:1};</script></head><body><ol><li>"
            "<a href=\"/\">首页</a></li><li>冬装</li></ol><div class=\"filter\">排序："
            "<a>综合</a></div>\r\n" + items +
            "<form><button type=\"submit\">确定</button></form></body></html>")
    return page.encode("gbk")


class Shop(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        if self.path.startswith("http://img.example/"):
            name = os.path.basename(self.path)
            path = os.path.join(PICTURES, name)
            if os.path.isfile(path):
                with open(path, "rb") as picture:
                    self.answer(picture.read(), "image/jpeg")
                return
            self.send_error(404)
            return
        if self.path.startswith("http://shop1.taobao.com/"):
            self.answer(listing(), "text/html; charset=GBK")
            return
        if self.path.startswith("http://item.taobao.com/item.htm?id="):
            self.answer(item(self.path.rsplit("=", 1)[1]), "text/html; charset=GBK")
            return
        if self.path.startswith("http://dsc.example/"):
            self.answer(b"var desc='';", "application/javascript")
            return
        if self.path.startswith("http://shop2.taobao.com/_____tmd_____/"):
            self.answer(slider(), "text/html; charset=UTF-8")
            return
        if self.path.startswith("http://shop2.taobao.com/"):
            self.send_response(302)
            self.send_header("Location", CHECK)
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        self.send_error(404)

    def answer(self, body, kind):
        self.send_response(200)
        self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, *args):
        pass


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Shop)
print(server.server_address[1], flush=True)
server.serve_forever()
