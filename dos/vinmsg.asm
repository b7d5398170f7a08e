; vinmsg: carries notices as VINES datagrams. It opens one datagram socket for 54-byte messages, keeps one
; receive posted on it and broadcasts what the client sends.
;
; Every VINES request is the service interrupt (found by presence and patched into VinesInterrupt below)
; with AX = 1 and DS:BX = a request block. AX comes back 0 when VINES took the request and non-zero when
; it could not be made; VINES writes its answer into the block's status word. The blocks' layouts are
; written down in the project's notes on the DOS modules.
;
; VINES keeps track of requests by DOS process, so every call runs under the process that first called
; us: EnterCall makes that process current and LeaveCall gives the caller's back.

MODULE_PARAGRAPHS equ 156
%define CALL_WRAPPERS
%include "common.inc"
%include "vines.inc"

VINES_MESSAGES  equ 1               ; AX for every request of ours
ABSENT          equ -1              ; what a transport function answers before presence found VINES

; Request codes
RQ_OPEN         equ 1
RQ_SEND         equ 2
RQ_RECEIVE      equ 3
RQ_CLOSE        equ 4
RQ_PRESENCE     equ 8
RQ_ROUTINE      equ 11
RQ_ADDRESS      equ 20

; Request block fields. Every block starts with the code and the status.
RQ_CODE         equ 0
RQ_STATUS       equ 2               ; 0 = done
RQ_ADDRESS_BYTES equ 4              ; address: the 6 bytes of our station's address
RQ_ROUTINE_PTR  equ 4               ; receive routine: far pointer, offset 0 = none
RQ_OPEN_SIZE    equ 4               ; open: the message size
RQ_OPEN_SOCKET  equ 6               ; open: the handle VINES gives
RQ_SOCKET       equ 4               ; close, receive, send: the socket handle
RQ_BUFFER       equ 6               ; receive, send: far pointer to the message
RQ_SIZE         equ 10              ; receive, send: its size
RQ_RECEIVED     equ 12              ; receive: how many bytes arrived
RQ_DESTINATION  equ 12              ; send: 6-byte address, all FFh = every station
REQUEST_SIZE    equ 18

FAILURE_COUNT   equ 50              ; how many copies of the failure character a failed send leaves

; ---- Process switch ------------------------------------------------------------------------------------
; DOS: AH=51h gives the current process (PSP segment) in BX, AH=50h makes BX current.
EnterCall:
        push ax
        push bx
        mov ah, 51h
        int 21h
        mov [CallerPsp], bx
        cmp byte [HavePsp], 0
        jne .switch
        mov [OwnPsp], bx                ; the first caller's process is ours from now on
        mov byte [HavePsp], 1
        jmp .out
.switch:
        cmp bx, [OwnPsp]
        je .out
        mov bx, [OwnPsp]
        mov ah, 50h
        int 21h
.out:
        pop bx
        pop ax
        ret

LeaveCall:
        push ax
        push bx
        mov bx, [CallerPsp]
        cmp bx, [OwnPsp]
        je .out
        mov ah, 50h
        int 21h
.out:
        pop bx
        pop ax
        ret

; ---- Requests ------------------------------------------------------------------------------------------
; Zeroes the request block at BX and puts request code AX in it. Keeps BX.
NewRequest:
        push cx
        push di
        push es
        push cs
        pop es
        mov di, bx
        push ax
        mov cx, REQUEST_SIZE / 2
        xor ax, ax
        rep stosw
        pop ax
        mov [bx + RQ_CODE], ax
        pop es
        pop di
        pop cx
        ret

; Hands the block at BX to VINES. AX = 0 when it took the request; the block's status says how it went.
; Callers test VinesFound first: until presence patched the number, this would raise interrupt 0.
VinesRequest:
        push bx
        push cx
        push dx
        push si
        push di
        push es
        mov ax, VINES_MESSAGES
VinesInterrupt:
        int 0
        pop es
        pop di
        pop si
        pop dx
        pop cx
        pop bx
        ret

; AX = 0 when the request at BX was made and VINES answered 0; else the call's answer or the status.
RequestDone:
        test ax, ax
        jnz .out
        mov ax, [bx + RQ_STATUS]
.out:
        ret

; ---- Beeps and the failure display (BIOS video) --------------------------------------------------------
Beep:
        push ax
        push bx
        mov ax, 0E07h                   ; teletype output of the bell character
        xor bx, bx
        int 10h
        pop bx
        pop ax
        ret

; Writes the character in AL FAILURE_COUNT times at the cursor on page 0, then beeps.
ShowFailure:
        push ax
        push bx
        push cx
        mov ah, 0Ah
        xor bx, bx
        mov cx, FAILURE_COUNT
        int 10h
        call Beep
        pop cx
        pop bx
        pop ax
        ret

; ---- Transport functions -------------------------------------------------------------------------------
; AH=3: our station's 6-byte address into ES:DI.
TransportAddress:
        cmp byte [VinesFound], 0
        je Absent
        mov bx, Request
        mov ax, RQ_ADDRESS
        call NewRequest
        call VinesRequest
        call RequestDone
        test ax, ax
        jnz .out
        mov si, Request + RQ_ADDRESS_BYTES
        mov cx, 3
        rep movsw
.out:
        ret

Absent:
        mov ax, ABSENT
        ret

; AH=4: find the interrupt, then ask VINES whether it is running.
TransportPresence:
        mov byte [VinesFound], 0
        call VinesFindInterrupt
        jc Absent
        mov [VinesInterrupt + 1], al
        mov bx, Request
        mov ax, RQ_PRESENCE
        call NewRequest
        call VinesRequest
        call RequestDone
        test ax, ax
        jnz Absent
        mov byte [VinesFound], 1
        mov ax, 3
        ret

; AH=8: no receive routine any more, then close the socket. Nothing here is shown: the client is leaving.
TransportShutDown:
        cmp byte [VinesFound], 0
        je Absent
        xor ax, ax
        call RegisterRoutine
        mov byte [HaveSocket], 0
        mov byte [ReceivePending], 0
        mov bx, Request
        mov ax, RQ_CLOSE
        call NewRequest
        mov ax, [Socket]
        mov [bx + RQ_SOCKET], ax
        call VinesRequest
        call RequestDone
        ret

; AH=9: open the socket; the first receive follows once the call is over. A socket that did not open
; beeps and gets no receive.
TransportStart:
        cmp byte [VinesFound], 0
        je Absent
        mov bx, Request
        mov ax, RQ_OPEN
        call NewRequest
        mov word [bx + RQ_OPEN_SIZE], NOTICE_SIZE
        call VinesRequest
        call RequestDone
        test ax, ax
        jz .opened
        call Beep
        ret
.opened:
        mov dx, [bx + RQ_OPEN_SOCKET]
        mov [Socket], dx
        mov byte [HaveSocket], 1
        mov byte [Repost], 1
        ret

; AH=0Ah: post the receive and name the routine VINES calls when it completes. A receive that VINES still
; holds is not posted again.
TransportPost:
        cmp byte [VinesFound], 0
        je Absent
        cmp byte [HaveSocket], 0
        je Absent
        xor ax, ax
        cmp byte [ReceivePending], 0
        jne .out
        call PostReceive
        push ax
        mov ax, ReceiveDone
        call RegisterRoutine
        test ax, ax
        jz .registered
        call Beep
.registered:
        pop ax
.out:
        ret

; Lays out the receive block afresh and hands it to VINES; beeps when that fails. AX as RequestDone.
; Used both within a call and by the receive routine, so it touches only the receive block.
PostReceive:
        mov bx, ReceiveBlock
        mov ax, RQ_RECEIVE
        call NewRequest
        mov ax, [Socket]
        mov [bx + RQ_SOCKET], ax
        mov word [bx + RQ_BUFFER], ReceiveNotice
        mov [bx + RQ_BUFFER + 2], cs
        mov word [bx + RQ_SIZE], NOTICE_SIZE
        call VinesRequest
        call RequestDone
        test ax, ax
        jnz .failed
        mov byte [ReceivePending], 1
        ret
.failed:
        call Beep
        ret

; Tells VINES which routine to call when a receive completes: offset AX in our segment, 0 for none.
; AX as RequestDone.
RegisterRoutine:
        mov bx, Request
        push ax
        mov ax, RQ_ROUTINE
        call NewRequest
        pop ax
        mov [bx + RQ_ROUTINE_PTR], ax
        mov [bx + RQ_ROUTINE_PTR + 2], cs
        call VinesRequest
        call RequestDone
        ret

; AH=0Bh: broadcast the caller's notice. We send our own copy, so the caller's buffer is free at once.
; A failure cannot be answered (the result is always 0), so it is shown: 50 zeros when the request could
; not be made, 50 copies of the character whose code is VINES's status when VINES refused it.
TransportSend:
        cmp byte [VinesFound], 0
        je Absent
        push ds
        push es
        pop ds
        mov si, di
        push cs
        pop es
        mov di, SendNotice
        mov cx, NOTICE_SIZE
        rep movsb
        pop ds
        mov bx, Request
        mov ax, RQ_SEND
        call NewRequest
        mov ax, [Socket]
        mov [bx + RQ_SOCKET], ax
        mov word [bx + RQ_BUFFER], SendNotice
        mov [bx + RQ_BUFFER + 2], cs
        mov word [bx + RQ_SIZE], NOTICE_SIZE
        mov word [bx + RQ_DESTINATION], 0FFFFh
        mov word [bx + RQ_DESTINATION + 2], 0FFFFh
        mov word [bx + RQ_DESTINATION + 4], 0FFFFh
        call VinesRequest
        test ax, ax
        jz .made
        mov al, '0'
        call ShowFailure
        jmp .out
.made:
        mov ax, [bx + RQ_STATUS]
        test ax, ax
        jz .out
        call ShowFailure                ; AL = the status's low byte
.out:
        xor ax, ax
        ret

TransportSpecial:
        ret

; ---- Receive routine -------------------------------------------------------------------------------------
; VINES calls it far when the posted receive completes, with the block's status and length filled in.
; Only a whole notice that arrived intact is filtered; an error beeps. The receive is posted again whatever
; came, unless shut-down has begun. Returns AX = -1 and keeps every other register.
ReceiveDone:
        SAVE_INTERRUPTED
        ENTER_SECOND_STACK
        mov byte [ReceivePending], 0
        cmp word [ReceiveBlock + RQ_STATUS], 0
        je .arrived
        call Beep
        jmp .repost
.arrived:
        cmp word [ReceiveBlock + RQ_RECEIVED], NOTICE_SIZE
        jne .repost
        mov si, ReceiveNotice
        call FilterNotice
.repost:
        cmp byte [HaveSocket], 0
        je .leave
        call PostReceive
.leave:
        LEAVE_SECOND_STACK
        RESTORE_INTERRUPTED
        mov ax, -1
        retf

Socket          dw 0
OwnPsp          dw 0
CallerPsp       dw 0
VinesFound      db 0
HaveSocket      db 0
HavePsp         db 0
ReceivePending  db 0
        align 2
Request         times REQUEST_SIZE db 0
ReceiveBlock    times REQUEST_SIZE db 0
ReceiveNotice   times NOTICE_SIZE db 0
SendNotice      times NOTICE_SIZE db 0

        COMMON_DATA
