/*
 * Fixed texts for the main window: the usage manual, the media open-dialog filter built from the
 * table of description and pattern pairs, and the four option entries. manualText joins its lines
 * with CR LF. mediaFileFilter alternates each description and its patterns, joined by '|'. The
 * order of optionEntries matches OptionIndex, which the option list relies on when it adds entries
 * by index.
 */
#include "app/help_text.h"

namespace tingxie {

namespace {

// Description and patterns of each media filter entry.
const std::pair<QString, QString> kMediaFilters[] = {
    {QStringLiteral("常见音视频文件"), QStringLiteral("*.mp3;*.wav;*.wma;*.rm;*.ram;*.mpeg;*.mpg;*.vob;*.mp4;*.3gp;*.mov;*.wmv;*.asf;*.avi")},
    {QStringLiteral("常见音频文件(*.mp3,*.wav,*.wma,*.rm,*.ram)"), QStringLiteral("*.mp3;*.wav;*.wma;*.rm;*.ram")},
    {QStringLiteral("MP3文件(*.mp3)"), QStringLiteral("*.MP3")},
    {QStringLiteral("WAV文件(*.wav)"), QStringLiteral("*.WAV")},
    {QStringLiteral("WMA文件(*.wma)"), QStringLiteral("*.WMA")},
    {QStringLiteral("RM文件(*.rm)"), QStringLiteral("*.RM")},
    {QStringLiteral("RAM文件(*.ram)"), QStringLiteral("*.RAM")},
    {QStringLiteral("常见视频文件(*.mpeg,*.mpg,*.vob,*.mp4,*.3gp,*.mov,*.wmv,*.asf,*.avi,*.flv)"), QStringLiteral("*.mpeg;*.mpg;*.vob;*.mp4;*.3gp;*.mov;*.wmv;*.asf;*.avi;*.flv")},
    {QStringLiteral("3gp视频(*.3gp)"), QStringLiteral("*.3gp")},
    {QStringLiteral("ASF视频(*.asf)"), QStringLiteral("*.asf")},
    {QStringLiteral("AVI视频(*.avi)"), QStringLiteral("*.avi")},
    {QStringLiteral("MP4视频(*.mp4)"), QStringLiteral("*.mp4")},
    {QStringLiteral("Mpeg视频(*.mpeg)"), QStringLiteral("*.mpeg")},
    {QStringLiteral("MPG视频(*.mpg)"), QStringLiteral("*.mpg")},
    {QStringLiteral("MOV视频(*.mov)"), QStringLiteral("*.mov")},
    {QStringLiteral("VOB视频(*.vob)"), QStringLiteral("*.vob")},
    {QStringLiteral("WMA视频(*.wmv)"), QStringLiteral("*.wmv")},
    {QStringLiteral("FLV视频(*.flv)"), QStringLiteral("*.flv")},
    {QStringLiteral("其他常见格式(*.m4a,*.aac,*.ogg,*.opus,*.flac,*.mkv,*.webm)"), QStringLiteral("*.m4a;*.aac;*.ogg;*.opus;*.flac;*.mkv;*.webm")},
    {QStringLiteral("所有文件(*.*)"), QStringLiteral("*.*")},
};

}  // namespace

QString manualText()
{
    // The empty strings become blank lines between the sections.
    const QStringList lines = {
        QStringLiteral("    在播放过程中，用以下快捷键来控制播放： "),
        QStringLiteral("    Alt+空格 播放/暂停 "),
        QStringLiteral("    Alt+J 以第一跳跃秒数(3秒)向回跳跃 "),
        QStringLiteral("    Alt+;(分号) 以第一跳跃秒数(3秒)向后跳跃 "),
        QStringLiteral("    Alt+左/右键 调整播放速度 "),
        QString(),
        QStringLiteral("功能简介："),
        QStringLiteral("　　听写区：提供用户录入听写内容的区域"),
        QStringLiteral("　　对比区：显示原文内容或对比结果的区域"),
        QStringLiteral("    单词输入提示：提示单词的拼写，并且可以补全剩余的字母"),
        QStringLiteral("    方向键控制进度：用[向左键]、[向右键]和[向下键]来控制后退、前进、播放和暂停"),
        QStringLiteral("    播放变速：让您清晰的听清每一个发音"),
        QStringLiteral("    对比功能：自动比较用户听写的内容与原文的差异，显示出不同的地方"),
        QStringLiteral("    LRC字幕显示：此功能可以在播放声音的同时，同步显示LRC字幕，学习VOA、BBC的会用得上"),
        QStringLiteral("    视频播放：支持主流的视频文件的播放（常见的音视频格式，此软件都能播放）"),
        QStringLiteral("    全局控制：即使此程序不是当前窗口（即使是隐藏后），也可以通过 Alt+字母快捷键 来控制播放进度，聊QQ都不耽误听外语，很实用的功能哟！"),
        QStringLiteral("    老板键：连续按两次Esc键隐藏此程序（喜欢低调的人用得着），按Alt+F1恢复显示(此功能会自动启用全局控制模式)"),
        QString(),
        QStringLiteral("其它快捷键： "),
        QStringLiteral("    F2键 设置复读的起始位置 "),
        QStringLiteral("    F3键 设置复读的结束位置 "),
        QStringLiteral("    F4键 启用或取消复读功能 "),
        QStringLiteral("    F5键 以第二跳跃秒数(1秒)向回跳跃 "),
        QStringLiteral("    F6键 以第二跳跃秒数(1秒)向后跳跃"),
        QStringLiteral("    Alt+K 等同于F5键 "),
        QStringLiteral("    Alt+L 等同于F6键 "),
        QStringLiteral("    Alt+上/下键 控制音量大小 "),
        QStringLiteral("    连续按两次Esc键 隐藏此程序，按 Alt+F1 恢复显示"),
        QString(),
        QStringLiteral("    说明：由于格式原因，可能有部分RM和FLV格式文件无法打开，并且不支持这些格式文件播放速度的设置，部分RM格式文件的视频也无法显示。"),
        QStringLiteral("    注意: FLV格式文件需要播放两次才能正常使用。")
    };
    // The help editor turns these CR LF line ends back into LF.
    return lines.join(QStringLiteral("\r\n"));
}

QString mediaFileFilter()
{
    // Table order is kept. The first two pairs give "常见音视频文件|*.mp3;…;*.avi|常见音频文件(…)|*.mp3;…",
    // with ';' left inside each pattern list.
    QStringList parts;
    // The table's 20 pairs give 40 parts, so the result holds 39 '|' and no description contains
    // one.
    for (const auto& [description, patterns] : kMediaFilters)
        parts << description << patterns;
    return parts.join(QLatin1Char('|'));
}

QStringList optionEntries()
{
    // Index 0 is arrow keys, 1 subtitles, 2 global control and 3 the hide key, as in OptionIndex.
    return {QStringLiteral("方向键控制进度"), QStringLiteral("显示LRC字幕窗口"), QStringLiteral("全局控制"),
            QStringLiteral("老板键")};
}

}  // namespace tingxie
