' Holds the results file of exam.asp open, as another worker process of the site would,
' until a page run says that the file system refused it the file (a file "refused" appears
' beside this script), or for a minute at most. It tells the test when it holds the file (a
' file "holding") and prints the closing line "N passed, N failed".
Dim fs, site, folder, path, stream, start, passed, refused
Set fs = CreateObject("Scripting.FileSystemObject")
site = fs.GetParentFolderName(WScript.ScriptFullName)
folder = fs.BuildPath(site, "App_Data")
If Not fs.FolderExists(folder) Then fs.CreateFolder folder
path = fs.BuildPath(folder, "exam.asp.results.csv")
If fs.FileExists(path) Then
    Set stream = fs.OpenTextFile(path, 8, False, -1)
Else
    Set stream = fs.CreateTextFile(path, False, True)
End If
fs.CreateTextFile(fs.BuildPath(site, "holding"), True, False).Close

start = Timer
refused = False
Do
    If fs.FileExists(fs.BuildPath(site, "refused")) Then
        refused = True
        Exit Do
    End If
    passed = Timer - start
    If passed < 0 Then passed = passed + 86400
Loop While passed < 60
stream.Close

If refused Then
    WScript.Echo "1 passed, 0 failed"
Else
    WScript.Echo "FAIL: no page run was refused the file"
    WScript.Echo "0 passed, 1 failed"
End If
