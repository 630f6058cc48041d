<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>AppMenuBar</name>
    <message>
        <source>&amp;File</source>
        <translation>文件(&amp;F)</translation>
    </message>
    <message>
        <source>&amp;Join a ZAN…</source>
        <translation>加入 ZAN(&amp;J)…</translation>
    </message>
    <message>
        <source>Show &amp;Log File</source>
        <translation>显示日志文件(&amp;L)</translation>
    </message>
    <message>
        <source>Log &amp;Model</source>
        <translation>将模型写入日志(&amp;M)</translation>
    </message>
    <message>
        <source>&amp;Get Model</source>
        <translation>获取模型(&amp;G)</translation>
    </message>
    <message>
        <source>&amp;Refresh</source>
        <translation>刷新(&amp;R)</translation>
    </message>
    <message>
        <source>&amp;Try to Connect</source>
        <translation>尝试连接(&amp;T)</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>退出(&amp;Q)</translation>
    </message>
</context>
</TS>
