// skyhunt-webview: the desktop web view's browser, a separate process so that
// GTK never runs inside the game. It reads commands on stdin and reports on
// stdout, one line each (see engine/backend/sdl/HelperWebView.h):
//   in:  load URL | show | clear-cache | quit
//   out: ready | finished STATUS URL | close-requested
// The end of stdin (the game gone) ends it too.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

struct Helper {
    GtkWidget* window = nullptr;
    WebKitWebView* view = nullptr;
    bool failed = false;  // the current load failed before an answer came
};

void Report(const std::string& aLine) {
    std::fputs((aLine + "\n").c_str(), stdout);
    std::fflush(stdout);
}

void OnLoadFailed(WebKitWebView*, WebKitLoadEvent, gchar* aUri, GError* aError, gpointer aData) {
    static_cast<Helper*>(aData)->failed = true;
    std::fprintf(stderr, "skyhunt-webview: %s did not load: %s\n", aUri ? aUri : "?", aError ? aError->message : "?");
}

void OnLoadChanged(WebKitWebView* aView, WebKitLoadEvent aEvent, gpointer aData) {
    auto* helper = static_cast<Helper*>(aData);
    if (aEvent == WEBKIT_LOAD_STARTED) helper->failed = false;
    if (aEvent != WEBKIT_LOAD_FINISHED) return;
    guint status = 0;
    if (!helper->failed) {
        if (WebKitWebResource* resource = webkit_web_view_get_main_resource(aView)) {
            if (WebKitURIResponse* response = webkit_web_resource_get_response(resource))
                status = webkit_uri_response_get_status_code(response);
        }
    }
    const gchar* uri = webkit_web_view_get_uri(aView);
    Report("finished " + std::to_string(status) + " " + (uri ? uri : ""));
}

// The window's own close (title bar or the Close button) only asks; the game decides.
gboolean OnDelete(GtkWidget*, GdkEvent*, gpointer) {
    Report("close-requested");
    return TRUE;
}

void OnCloseClicked(GtkButton*, gpointer) { Report("close-requested"); }

void RunCommand(Helper& aHelper, const std::string& aLine) {
    if (aLine.rfind("load ", 0) == 0) {
        webkit_web_view_load_uri(aHelper.view, aLine.substr(5).c_str());
    } else if (aLine == "show") {
        gtk_widget_show_all(aHelper.window);
        gtk_window_present(GTK_WINDOW(aHelper.window));
    } else if (aLine == "clear-cache") {
        WebKitWebsiteDataManager* data = webkit_web_view_get_website_data_manager(aHelper.view);
        webkit_website_data_manager_clear(
            data, static_cast<WebKitWebsiteDataTypes>(WEBKIT_WEBSITE_DATA_MEMORY_CACHE | WEBKIT_WEBSITE_DATA_DISK_CACHE),
            0, nullptr, nullptr, nullptr);
    } else if (aLine == "quit") {
        gtk_main_quit();
    }
}

gboolean OnInput(GIOChannel* aChannel, GIOCondition aCondition, gpointer aData) {
    auto* helper = static_cast<Helper*>(aData);
    if (aCondition & G_IO_IN) {
        gchar* line = nullptr;
        gsize length = 0;
        const GIOStatus status = g_io_channel_read_line(aChannel, &line, &length, nullptr, nullptr);
        if (status == G_IO_STATUS_NORMAL && line) {
            std::string text(line, length);
            g_free(line);
            while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
            RunCommand(*helper, text);
            return TRUE;
        }
        g_free(line);
        if (status == G_IO_STATUS_AGAIN) return TRUE;
    }
    gtk_main_quit();
    return FALSE;
}

}  // namespace

// Sanitizer builds: the toolkit (fontconfig, D-Bus) keeps its caches until
// exit by design, which the leak checker would report on every run.
extern "C" const char* __lsan_default_options() { return "detect_leaks=0"; }

int main(int argc, char** argv) {
    // WebKit's sandbox cannot start for root (containers, CI); a root run has
    // to go without it and says so.
    if (::geteuid() == 0 && !std::getenv("WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS")) {
        ::setenv("WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS", "1", 1);
        std::fputs("skyhunt-webview: running as root, the browser's sandbox is off\n", stderr);
    }
    if (!gtk_init_check(&argc, &argv)) {
        std::fputs("skyhunt-webview: no display to show the page on\n", stderr);
        return 1;
    }
    Helper helper;
    helper.window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(helper.window), "skyhunt");
    gtk_window_set_default_size(GTK_WINDOW(helper.window), 540, 960);
    GtkWidget* bar = gtk_header_bar_new();
    gtk_header_bar_set_title(GTK_HEADER_BAR(bar), "skyhunt");
    GtkWidget* close = gtk_button_new_with_label("Close");
    gtk_header_bar_pack_end(GTK_HEADER_BAR(bar), close);
    gtk_window_set_titlebar(GTK_WINDOW(helper.window), bar);
    helper.view = WEBKIT_WEB_VIEW(webkit_web_view_new());
    gtk_container_add(GTK_CONTAINER(helper.window), GTK_WIDGET(helper.view));
    g_signal_connect(helper.view, "load-changed", G_CALLBACK(OnLoadChanged), &helper);
    g_signal_connect(helper.view, "load-failed", G_CALLBACK(OnLoadFailed), &helper);
    g_signal_connect(helper.window, "delete-event", G_CALLBACK(OnDelete), &helper);
    g_signal_connect(close, "clicked", G_CALLBACK(OnCloseClicked), &helper);

    GIOChannel* input = g_io_channel_unix_new(STDIN_FILENO);
    g_io_add_watch(input, static_cast<GIOCondition>(G_IO_IN | G_IO_HUP | G_IO_ERR), OnInput, &helper);
    Report("ready");
    gtk_main();
    g_io_channel_unref(input);
    return 0;
}
